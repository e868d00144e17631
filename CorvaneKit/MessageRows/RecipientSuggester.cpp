#include "MessageRows/RecipientSuggester.h"

#include <algorithm>
#include <array>
#include <utility>

#include "MIME/NormalizedAddress.h"
#include "Organize/NeedsReplyClassifier.h"
#include "Support/Text.h"

namespace corvane::RecipientSuggester {

namespace {

// Below this every scalar folds on its own, to letters that compose with nothing after them, so
// a text made of such scalars folds scalar by scalar (marks, from U+0300 on, take the long way).
constexpr char32_t kLatinEnd = 0x250;

// Every keystroke folds every name and address once: ASCII and Latin texts skip ICU.
const std::array<std::string, kLatinEnd>& latinFolds() {
    static const std::array<std::string, kLatinEnd> table = [] {
        std::array<std::string, kLatinEnd> folds;
        for (char32_t c = 0; c < kLatinEnd; ++c) {
            std::string one;
            text::appendScalar(one, c);
            folds[c] = text::foldedForSearch(one);
        }
        return folds;
    }();
    return table;
}

// text::foldedForSearch into a reused buffer.
void foldInto(std::string_view s, std::string& out) {
    out.clear();
    if (text::isASCII(s)) {
        out.resize(s.size());
        std::transform(s.begin(), s.end(), out.begin(), text::asciiLower);
        return;
    }
    if (!text::isValidUtf8(s)) {
        out = text::foldedForSearch(s);
        return;
    }
    const auto& table = latinFolds();
    for (std::size_t pos = 0; pos < s.size();) {
        const char32_t c = text::nextScalar(s, pos);
        if (c >= kLatinEnd) {
            out = text::foldedForSearch(s);
            return;
        }
        out += table[c];
    }
}

// A byte table per separator set: the prefix tests run for every name and address on every
// keystroke.
struct Separators {
    std::array<bool, 256> is{};
    explicit constexpr Separators(std::string_view set) {
        for (char c : set) is[static_cast<unsigned char>(c)] = true;
    }
    bool operator()(char c) const { return is[static_cast<unsigned char>(c)]; }
};

constexpr Separators kNameSeparators(" -,.(");
constexpr Separators kAddressSeparators("@._-+");

// Some non-empty piece of `text` between separators starts with `query` (not empty).
bool somePieceStartsWith(std::string_view text, const Separators& separator, std::string_view query) {
    // A piece holds no separator, so neither can a query that starts one.
    if (std::any_of(query.begin(), query.end(), [&](char c) { return separator(c); })) return false;
    const std::size_t n = text.size();
    const std::size_t m = query.size();
    bool atStart = true;
    for (std::size_t i = 0; i < n; ++i) {
        if (separator(text[i])) {
            atStart = true;
            continue;
        }
        if (atStart && n - i >= m && text[i] == query[0] && text.compare(i, m, query) == 0) return true;
        atStart = false;
    }
    return false;
}

std::optional<int> quality(std::string_view query, const std::string* foldedName, std::string_view foldedEmail) {
    if (foldedName && foldedName->starts_with(query)) return 0;
    if (foldedEmail.starts_with(query)) return 0;
    if (foldedName && somePieceStartsWith(*foldedName, kNameSeparators, query)) return 1;
    if (somePieceStartsWith(foldedEmail, kAddressSeparators, query)) return 2;
    return std::nullopt;
}

std::string keyOf(const MailAddress& address) {
    return normalizedAddress(address.email).value_or(address.email);
}

std::optional<std::string> nonEmpty(std::string_view name) {
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

}  // namespace

std::optional<int> matchQuality(std::string_view foldedQuery, const std::optional<std::string>& name,
                                std::string_view email) {
    std::string foldedName;
    std::string foldedEmail;
    if (name) foldInto(*name, foldedName);
    foldInto(email, foldedEmail);
    return quality(foldedQuery, name ? &foldedName : nullptr, foldedEmail);
}

bool ranksBefore(const Candidate& a, const Candidate& b) {
    if (a.suggestion.source != b.suggestion.source) return a.suggestion.source < b.suggestion.source;
    if (a.quality != b.quality) return a.quality < b.quality;
    if (a.weight != b.weight) return a.weight > b.weight;
    if (a.date != b.date) return a.date > b.date;
    return keyOf(a.suggestion.address) < keyOf(b.suggestion.address);
}

void offer(Candidate candidate, const std::set<std::string>& excluding, const std::set<std::string>& ownAddresses,
           std::unordered_map<std::string, Candidate>& into) {
    std::string key = keyOf(candidate.suggestion.address);
    if (excluding.contains(key) || ownAddresses.contains(key)) return;
    auto [it, inserted] = into.try_emplace(std::move(key), candidate);
    if (inserted) return;

    Candidate& stored = it->second;
    const bool better = candidate.suggestion.source != stored.suggestion.source
                            ? candidate.suggestion.source < stored.suggestion.source
                        : candidate.quality != stored.quality ? candidate.quality < stored.quality
                                                              : candidate.weight > stored.weight;
    Candidate winner = better ? std::move(candidate) : stored;
    const Candidate& loser = better ? stored : candidate;
    if (!winner.suggestion.address.name)
        winner.suggestion.address = MailAddress(loser.suggestion.address.name, winner.suggestion.address.email);
    if (!winner.suggestion.accountID) winner.suggestion.accountID = loser.suggestion.accountID;
    stored = std::move(winner);
}

std::vector<RecipientSuggestion> suggestions(std::string_view typed,
                                             const std::unordered_map<std::string, Correspondent>& people,
                                             const std::vector<ContactEntry>& contacts,
                                             const std::set<std::string>& excluding,
                                             const std::set<std::string>& ownAddresses, std::size_t limit) {
    const std::string q = text::foldedForSearch(text::trimWhitespaceAndNewlines(typed));
    if (q.empty() || limit == 0) return {};

    std::unordered_map<std::string, Candidate> candidates;
    std::string foldedName;
    std::string foldedEmail;
    for (const auto& [key, c] : people) {
        if (c.name) foldInto(*c.name, foldedName);
        foldInto(c.email, foldedEmail);
        const std::optional<int> match = quality(q, c.name ? &foldedName : nullptr, foldedEmail);
        if (!match) continue;
        Candidate candidate;
        candidate.quality = *match;
        if (c.sentCount > 0) {
            candidate.suggestion.source = RecipientSuggestion::Source::sent;
            candidate.weight = c.sentCount;
            candidate.date = c.lastSent.value_or(c.lastDate);
        } else {
            if (NeedsReplyClassifier::isAutomatedSender(c.email)) continue;
            candidate.suggestion.source = RecipientSuggestion::Source::seen;
            candidate.weight = 2 * c.receivedCount + c.seenCount;
            candidate.date = c.lastDate;
        }
        candidate.suggestion.address = MailAddress(c.name, c.email);
        candidate.suggestion.accountID = c.accountID;
        offer(std::move(candidate), excluding, ownAddresses, candidates);
    }

    for (const ContactEntry& contact : contacts) {
        const std::optional<std::string> name = nonEmpty(contact.name);
        if (name) foldInto(*name, foldedName);
        for (const std::string& e : contact.emails) {
            foldInto(e, foldedEmail);
            const std::optional<int> match = quality(q, name ? &foldedName : nullptr, foldedEmail);
            if (!match) continue;
            const Correspondent* known = nullptr;
            if (const auto key = normalizedAddress(e)) {
                const auto it = people.find(*key);
                if (it != people.end()) known = &it->second;
            }
            Candidate candidate;
            candidate.quality = *match;
            candidate.suggestion.address = MailAddress(name, e);
            candidate.suggestion.source = RecipientSuggestion::Source::contacts;
            candidate.suggestion.accountID = known ? known->accountID : std::nullopt;
            candidate.weight = known ? known->receivedCount + known->seenCount : 0;
            candidate.date = known ? known->lastDate : Date::min();
            offer(std::move(candidate), excluding, ownAddresses, candidates);
        }
    }

    std::vector<Candidate> ranked;
    ranked.reserve(candidates.size());
    for (auto& entry : candidates) ranked.push_back(std::move(entry.second));
    const std::size_t kept = std::min(limit, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(), ranksBefore);
    std::vector<RecipientSuggestion> out;
    out.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) out.push_back(std::move(ranked[i].suggestion));
    return out;
}

}  // namespace corvane::RecipientSuggester
