#include "Triage/ScreenerBook.h"

#include <algorithm>

#include "MIME/NormalizedAddress.h"
#include "Support/HashCombine.h"

namespace corvane {

std::optional<ScreenerDecision> ScreenerBook::decision(std::string_view address) const {
    const auto key = normalizedAddress(address);
    if (!key) return std::nullopt;
    const auto found = decisions.find(*key);
    if (found == decisions.end()) return std::nullopt;
    return found->second;
}

std::optional<ScreenerDecision> ScreenerBook::setDecision(std::optional<ScreenerDecision> decision,
                                                          std::string_view address, Date at) {
    const auto key = normalizedAddress(address);
    if (!key) return std::nullopt;
    std::optional<ScreenerDecision> previous;
    if (const auto found = decisions.find(*key); found != decisions.end()) previous = found->second;
    if (!decision) {
        decisions.erase(*key);
        decidedAt.erase(*key);
    } else {
        decisions.insert_or_assign(*key, *decision);
        decidedAt.insert_or_assign(*key, at);
    }
    return previous;
}

bool ScreenerBook::allowNew(const std::vector<std::string>& addresses) {
    bool changed = false;
    for (const std::string& address : addresses) {
        auto key = normalizedAddress(address);
        if (!key || decisions.contains(*key)) continue;
        changed |= known.insert(std::move(*key)).second;
    }
    return changed;
}

std::unordered_set<std::string> ScreenerBook::promotionSenders() const {
    std::unordered_set<std::string> result;
    for (const auto& [address, decision] : decisions)
        if (decision == ScreenerDecision::promotions) result.insert(address);
    return result;
}

std::vector<std::string> ScreenerBook::blockedSenders() const {
    // The map is in byte order already, which is code-point order for UTF-8.
    std::vector<std::string> result;
    for (const auto& [address, decision] : decisions)
        if (decision == ScreenerDecision::blocked) result.push_back(address);
    return result;
}

void JsonCodec<ScreenerBook>::write(const JsonWriter& out, const ScreenerBook& value) {
    std::vector<std::string> known(value.known.begin(), value.known.end());
    std::sort(known.begin(), known.end());
    out.object()
        .set("decidedAt", value.decidedAt)
        .set("decisions", value.decisions)
        .set("enabledSince", value.enabledSince)
        .set("known", known);
}

JsonResult<ScreenerBook> JsonCodec<ScreenerBook>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    ScreenerBook book;
    std::vector<std::string> known;
    object.required("decidedAt", book.decidedAt)
        .required("decisions", book.decisions)
        .optional("enabledSince", book.enabledSince)
        .required("known", known);
    book.known.insert(known.begin(), known.end());
    return object.result(std::move(book));
}

}  // namespace corvane

std::size_t std::hash<corvane::ScreenerBook>::operator()(const corvane::ScreenerBook& value) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = value.decisions.size();
    for (const auto& [address, decision] : value.decisions) {
        hashCombine(seed, std::hash<std::string>{}(address));
        hashCombine(seed, std::hash<corvane::ScreenerDecision>{}(decision));
    }
    // The set has no order: sum its members' hashes.
    std::size_t known = value.known.size();
    for (const std::string& address : value.known) known += std::hash<std::string>{}(address);
    hashCombine(seed, known);
    hashCombine(seed, value.enabledSince ? std::hash<corvane::Date::rep>{}(value.enabledSince->time_since_epoch().count()) + 1 : 0);
    for (const auto& [address, date] : value.decidedAt) {
        hashCombine(seed, std::hash<std::string>{}(address));
        hashCombine(seed, std::hash<corvane::Date::rep>{}(date.time_since_epoch().count()));
    }
    return seed;
}
