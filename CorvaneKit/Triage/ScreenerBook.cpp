/*
 * Holds the user's decisions by sender address, the time of each, the addresses known without a
 * decision and the moment screening began, and reads and writes them as JSON. The lookups and
 * changes that take an address normalise it first and ignore one that does not normalise. The JSON
 * reader takes stored keys as they are.
 */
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

// Returns the decision that was replaced, so passing it back restores it, though with the date
// given in that later call. A null result means either no earlier decision or an address that does
// not normalise, in which case nothing changed.
std::optional<ScreenerDecision> ScreenerBook::setDecision(std::optional<ScreenerDecision> decision,
                                                          std::string_view address, Date at) {
    const auto key = normalizedAddress(address);
    if (!key) return std::nullopt;
    std::optional<ScreenerDecision> previous;
    if (const auto found = decisions.find(*key); found != decisions.end()) previous = found->second;
    // Both maps change together, so an address gains or loses its decision and its date at once.
    if (!decision) {
        decisions.erase(*key);
        decidedAt.erase(*key);
    } else {
        decisions.insert_or_assign(*key, *decision);
        decidedAt.insert_or_assign(*key, at);
    }
    return previous;
}

void ScreenerBook::switchOn(Date now) {
    // Rounds up to a whole second: 10:00:00.4 becomes 10:00:01, while 10:00:00 exactly stays. A
    // message dated 10:00:00.7 then still counts as older than screening.
    const Date whole = std::chrono::floor<std::chrono::seconds>(now);
    enabledSince = whole == now ? whole : whole + std::chrono::seconds(1);
}

bool ScreenerBook::allowNew(const std::vector<std::string>& addresses) {
    bool changed = false;
    for (const std::string& address : addresses) {
        auto key = normalizedAddress(address);
        // An address with a decision is not added, so clearing that decision later does not leave
        // it known through this call.
        if (!key || decisions.contains(*key)) continue;
        // The insert runs for each address whatever changed already holds, since |= does not
        // short-circuit. Two spellings of one address add a single entry.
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
    std::vector<std::string> result;
    for (const auto& [address, decision] : decisions)
        if (decision == ScreenerDecision::blocked) result.push_back(address);
    // Byte order is code-point order for UTF-8.
    std::sort(result.begin(), result.end());
    return result;
}

void JsonCodec<ScreenerBook>::write(const JsonWriter& out, const ScreenerBook& value) {
    // Sorting here and the ordered map below keep hash order out of the output.
    std::vector<std::string> known(value.known.begin(), value.known.end());
    std::sort(known.begin(), known.end());
    out.object()
        .set("decidedAt", value.decidedAt)
        .set("decisions",
             std::map<std::string, ScreenerDecision>(value.decisions.begin(), value.decisions.end()))
        .set("enabledSince", value.enabledSince)
        .set("known", known);
}

JsonResult<ScreenerBook> JsonCodec<ScreenerBook>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    ScreenerBook book;
    std::map<std::string, ScreenerDecision> decisions;
    std::vector<std::string> known;
    // Only enabledSince may be absent, which the screener treats as screening being off.
    object.required("decidedAt", book.decidedAt)
        .required("decisions", decisions)
        .optional("enabledSince", book.enabledSince)
        .required("known", known);
    book.decisions.insert(decisions.begin(), decisions.end());
    book.known.insert(known.begin(), known.end());
    return object.result(std::move(book));
}

}  // namespace corvane

std::size_t std::hash<corvane::ScreenerBook>::operator()(const corvane::ScreenerBook& value) const noexcept {
    using corvane::hashCombine;
    // The hashed containers have no order: their members' hashes are summed.
    std::size_t seed = value.decisions.size();
    // Address and decision are combined before summing, so swapping the decisions of two senders
    // alters the terms, while iteration order does not matter.
    for (const auto& [address, decision] : value.decisions)
        seed += corvane::hashCombined(std::hash<std::string>{}(address),
                                      std::hash<corvane::ScreenerDecision>{}(decision));
    std::size_t known = value.known.size();
    for (const std::string& address : value.known) known += std::hash<std::string>{}(address);
    hashCombine(seed, known);
    // The added 1 keeps a date at the epoch apart from no date where an integer hashes to itself:
    // 1 against 0.
    hashCombine(seed,
                value.enabledSince
                    ? std::hash<corvane::Date::rep>{}(value.enabledSince->time_since_epoch().count()) + 1
                    : 0);
    // Unlike the sums above, this depends on order: equal books hash alike only if decidedAt
    // iterates equal contents in the same sequence.
    for (const auto& [address, date] : value.decidedAt) {
        hashCombine(seed, std::hash<std::string>{}(address));
        hashCombine(seed, std::hash<corvane::Date::rep>{}(date.time_since_epoch().count()));
    }
    return seed;
}
