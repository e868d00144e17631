/*
 * Cleans display names for the people index and hashes its records. A cleaned name is either
 * absent or non-empty, and the hash covers all ten fields that equality compares.
 */
#include "MessageList/Correspondent.h"

#include "MIME/NormalizedAddress.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

bool isNameEdge(char32_t c) { return c == U'\'' || c == U'"' || text::isWhitespace(c); }

}  // namespace

// Trims whole scalars from the front, then from the back, and copies only what is left. A name
// made up of edge characters alone ends with begin equal to end and yields none.
std::optional<std::string> Correspondent::cleanedName(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    const std::string_view s = *name;
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end) {
        std::size_t next = begin;
        if (!isNameEdge(text::nextScalar(s, next))) break;
        begin = next;
    }
    // Walk back to the start of the last scalar (continuation bytes are 10xxxxxx).
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        std::size_t pos = start;
        if (!isNameEdge(text::nextScalar(s, pos))) break;
        end = start;
    }
    if (begin == end) return std::nullopt;
    std::string cleaned(s.substr(begin, end - begin));
    // An @ alone doesn't disqualify a name; it must also normalise as an address. The cheap search
    // spares other names that call.
    if (cleaned.find('@') != std::string::npos && normalizedAddress(cleaned)) return std::nullopt;
    return cleaned;
}

}  // namespace corvane

std::size_t std::hash<corvane::Correspondent>::operator()(const corvane::Correspondent& value) const noexcept {
    const std::hash<std::string> text;
    const std::hash<std::int64_t> number;
    auto date = [](corvane::Date d) { return std::hash<corvane::Date::rep>{}(d.time_since_epoch().count()); };
    std::size_t seed = text(value.key);
    corvane::hashCombine(seed, text(value.email));
    // The added 1, here and for the other optionals below, keeps a present value whose hash is 0
    // from looking like an absent one.
    corvane::hashCombine(seed, value.name ? text(*value.name) + 1 : 0);
    corvane::hashCombine(seed, number(value.sentCount));
    corvane::hashCombine(seed, number(value.receivedCount));
    corvane::hashCombine(seed, number(value.seenCount));
    corvane::hashCombine(seed, date(value.firstDate));
    corvane::hashCombine(seed, date(value.lastDate));
    corvane::hashCombine(seed, value.lastSent ? date(*value.lastSent) + 1 : 0);
    corvane::hashCombine(seed, value.accountID ? std::hash<corvane::Uuid>{}(*value.accountID) + 1 : 0);
    return seed;
}
