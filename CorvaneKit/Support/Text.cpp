#include "Support/Text.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "Support/CharacterWalk.h"
#include "Support/Hex.h"

namespace corvane::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t scalar;
    // For an ill-formed sequence: the length of its maximal subpart (at least 1), the unit that
    // repair replaces with one U+FFFD.
    std::size_t length;
    bool valid;
};

// Strict UTF-8 (Unicode 3.9, table 3-7): no overlong forms, no surrogates, nothing past U+10FFFF.
Decoded decode(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t scalar = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        scalar = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        scalar = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        scalar = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {kReplacement, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (pos + i >= s.size()) return {kReplacement, i, false};
        const unsigned char b = byte(pos + i);
        const unsigned char lo = i == 1 ? low : 0x80;
        const unsigned char hi = i == 1 ? high : 0xBF;
        if (b < lo || b > hi) return {kReplacement, i, false};
        scalar = (scalar << 6) | (b & 0x3F);
    }
    return {scalar, length, true};
}

// ICU takes 32-bit lengths.
icu::StringPiece piece(std::string_view s) {
    if (s.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("text too long for Unicode processing");
    return icu::StringPiece(s.data(), static_cast<int32_t>(s.size()));
}

// ICU's UTF-8 functions want well-formed input; repair once up front so every result is valid.
std::string wellFormed(std::string_view s) { return isValidUtf8(s) ? std::string(s) : repairUtf8(s); }

template <class Map>
std::string mapUtf8(std::string_view s, Map&& map) {
    const std::string source = wellFormed(s);
    std::string out;
    out.reserve(source.size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    map(piece(source), sink, status);
    // Only allocation failures end up here; the text is then left as it was.
    if (U_FAILURE(status)) return source;
    return out;
}

const icu::Normalizer2* normalizer(bool compose) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n =
        compose ? icu::Normalizer2::getNFCInstance(status) : icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

std::string normalized(std::string_view s, bool compose) {
    if (isASCII(s)) return std::string(s);
    const icu::Normalizer2* n = normalizer(compose);
    if (!n) return wellFormed(s);
    return mapUtf8(s, [n](icu::StringPiece src, icu::ByteSink& sink, UErrorCode& status) {
        n->normalizeUTF8(0, src, sink, nullptr, status);
    });
}

// --- Grapheme clusters -------------------------------------------------------------------------
// One character break iterator per thread, reused: creating one costs far more than a short text.
struct CharacterBreaker {
    UText text = UTEXT_INITIALIZER;
    std::unique_ptr<icu::BreakIterator> iterator;

    CharacterBreaker() {
        UErrorCode status = U_ZERO_ERROR;
        iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) iterator.reset();
    }
    ~CharacterBreaker() { utext_close(&text); }
    CharacterBreaker(const CharacterBreaker&) = delete;
    CharacterBreaker& operator=(const CharacterBreaker&) = delete;
};

CharacterBreaker& breaker() {
    thread_local CharacterBreaker instance;
    return instance;
}

bool isAsciiByte(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Blocks whose scalars all have grapheme break class Other: Latin, Greek and Cyrillic letters,
// general punctuation, currency signs, kana and the CJK ideographs, without the combining marks,
// format controls and pictographs (the copyright and registered signs, "!!", "!?") among them.
constexpr std::pair<char32_t, char32_t> kLoneScalarRanges[] = {
    {0x00A0, 0x00A8}, {0x00AA, 0x00AC}, {0x00AF, 0x02FF}, {0x0370, 0x0482}, {0x048A, 0x052F},
    {0x2010, 0x2027}, {0x2030, 0x203B}, {0x203D, 0x2048}, {0x20A0, 0x20C0}, {0x3041, 0x3096},
    {0x30A0, 0x30FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}};

// The scalar at s[pos] is ASCII or of one of the blocks above; `length` is its length in bytes
// (1 for an ill-formed byte). No grapheme rule joins two such scalars except CR LF: none of them
// is an Extend, ZWJ, SpacingMark, Prepend, Hangul or regional-indicator scalar, and the emoji
// rules join a pictograph only after a ZWJ.
bool isLoneScalarAt(std::string_view s, std::size_t pos, std::size_t& length) {
    if (isAsciiByte(s[pos])) {
        length = 1;
        return true;
    }
    const Decoded d = decode(s, pos);
    length = d.valid ? d.length : 1;
    if (!d.valid) return false;
    for (const auto& [first, last] : kLoneScalarRanges) {
        if (d.scalar < first) return false;
        if (d.scalar <= last) return true;
    }
    return false;
}

// Calls onEnd(offset) with the end offset of each character, in order, until it returns false.
//
// Between two scalars that isLoneScalarAt accepts there is always a character boundary (CR LF
// aside), so runs of them (ASCII, and most Latin, Cyrillic, Greek and CJK text) are walked scalar
// by scalar without ICU and its break data; only the stretches around other scalars (with their
// neighbours, which a combining mark or a Prepend scalar may join) go through ICU. Every rule's
// look-back stops at such a boundary, so counting a stretch alone gives the same result as the
// whole text.
template <class OnEnd>
void forEachCharacterEnd(std::string_view s, OnEnd&& onEnd) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t length = 1;
        bool lone = isLoneScalarAt(s, i, length);
        if (lone) {
            if (i + length == n) {
                onEnd(n);
                return;
            }
            std::size_t nextLength = 1;
            if (isLoneScalarAt(s, i + length, nextLength)) {
                // A character never continues past LF (CR LF included), nor joins two such scalars.
                const std::size_t end = (s[i] == '\r' && s[i + 1] == '\n') ? i + 2 : i + length;
                if (!onEnd(end)) return;
                i = end;
                continue;
            }
        }
        std::size_t j = i + length;
        while (j < n) {
            std::size_t nextLength = 1;
            const bool nextLone = isLoneScalarAt(s, j, nextLength);
            if (lone && nextLone && !(s[j - 1] == '\r' && s[j] == '\n')) break;
            lone = nextLone;
            j += nextLength;
        }

        CharacterBreaker& b = breaker();
        UErrorCode status = U_ZERO_ERROR;
        if (b.iterator) {
            utext_openUTF8(&b.text, s.data() + i, static_cast<int64_t>(j - i), &status);
            if (U_SUCCESS(status)) b.iterator->setText(&b.text, status);
        }
        if (!b.iterator || U_FAILURE(status)) {
            // Without break data every scalar counts as a character.
            for (std::size_t p = i; p < j;) {
                (void)nextScalar(s, p);
                if (!onEnd(p)) return;
            }
        } else {
            b.iterator->first();
            for (int32_t p = b.iterator->next(); p != icu::BreakIterator::DONE; p = b.iterator->next())
                if (!onEnd(i + static_cast<std::size_t>(p))) return;
        }
        i = j;
    }
}

// Byte offset just past the first n characters (the whole text when it has fewer).
std::size_t characterPrefixLength(std::string_view s, std::size_t n) {
    if (n == 0) return 0;
    std::size_t count = 0, offset = s.size();
    forEachCharacterEnd(s, [&](std::size_t end) {
        if (++count < n) return true;
        offset = end;
        return false;
    });
    return offset;
}

// The scalar that ends at s[end): decoded forward from the lead byte before it. A byte that ends
// no well-formed scalar counts alone, as U+FFFD.
char32_t previousScalar(std::string_view s, std::size_t& end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    const Decoded d = decode(s, start);
    if (d.valid && start + d.length == end) {
        end = start;
        return d.scalar;
    }
    --end;
    return kReplacement;
}

template <class Predicate>
std::string_view trim(std::string_view s, Predicate&& drop) {
    // An ASCII byte is its own scalar: it is judged without decoding.
    std::size_t begin = 0;
    while (begin < s.size()) {
        const auto byte = static_cast<unsigned char>(s[begin]);
        std::size_t next = begin;
        const char32_t c = byte < 0x80 ? (++next, char32_t{byte}) : nextScalar(s, next);
        if (!drop(c)) break;
        begin = next;
    }
    std::size_t end = s.size();
    while (end > begin) {
        const auto byte = static_cast<unsigned char>(s[end - 1]);
        std::size_t previous = end;
        const char32_t c = byte < 0x80 ? (--previous, char32_t{byte}) : previousScalar(s, previous);
        if (!drop(c)) break;
        end = previous;
    }
    return s.substr(begin, end - begin);
}

bool eightASCIIBytes(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace

// --- UTF-8 scalars ---------------------------------------------------------------------------

std::size_t validUtf8Length(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        // Runs of ASCII, most of any mail body, go eight bytes at a time.
        if (pos + 8 <= s.size() && eightASCIIBytes(s.data() + pos)) {
            pos += 8;
            continue;
        }
        if (isAsciiByte(s[pos])) {
            ++pos;
            continue;
        }
        const Decoded d = decode(s, pos);
        if (!d.valid) return pos;
        pos += d.length;
    }
    return s.size();
}

bool isValidUtf8(std::string_view s) { return validUtf8Length(s) == s.size(); }

std::string repairUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const Decoded d = decode(s, pos);
        if (d.valid)
            out.append(s.substr(pos, d.length));
        else
            appendScalar(out, kReplacement);
        pos += d.length;
    }
    return out;
}

char32_t nextScalar(std::string_view s, std::size_t& pos) {
    if (pos >= s.size()) {
        pos = s.size();
        return kReplacement;
    }
    const Decoded d = decode(s, pos);
    pos += d.valid ? d.length : 1;
    return d.scalar;
}

void appendScalar(std::string& out, char32_t scalar) {
    if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) scalar = kReplacement;
    if (scalar < 0x80) {
        out.push_back(static_cast<char>(scalar));
    } else if (scalar < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else if (scalar < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    }
}

std::string utf8FromUTF16BigEndian(std::span<const std::uint8_t> bytes) {
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) { return static_cast<char32_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]); };
    const auto isHigh = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto isLow = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        if (isHigh(u) && i + 1 < units && isLow(unit(i + 1))) {
            appendScalar(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            // appendScalar writes U+FFFD for an unpaired surrogate.
            appendScalar(out, u);
        }
    }
    return out;
}

std::string utf8FromUTF16BigEndian(std::string_view bytes) {
    return utf8FromUTF16BigEndian(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::size_t scalarCount(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < s.size(); ++count) (void)nextScalar(s, pos);
    return count;
}

std::string_view scalarPrefix(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < s.size(); ++i) (void)nextScalar(s, pos);
    return s.substr(0, pos);
}

// --- Characters ------------------------------------------------------------------------------

std::size_t characterCount(std::string_view s) {
    std::size_t count = 0;
    forEachCharacterEnd(s, [&count](std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string characterPrefix(std::string_view s, std::size_t n) {
    return std::string(s.substr(0, characterPrefixLength(s, n)));
}

std::string characterSuffix(std::string_view s, std::size_t n) {
    const std::size_t total = characterCount(s);
    if (n >= total) return std::string(s);
    return std::string(s.substr(characterPrefixLength(s, total - n)));
}

// --- White space -----------------------------------------------------------------------------

bool isWhitespace(char32_t c) {
    if (c < 0x80) return c == ' ' || c == '\t';
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isWhitespaceOrNewline(char32_t c) {
    // Unicode's White_Space is exactly the space separators plus TAB, LF, VT, FF, CR, NEL, LS, PS.
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

// Nearly every header name and value begins and ends with a visible character: nothing to trim.
std::string_view trimWhitespace(std::string_view s) { return hasVisibleASCIIEnds(s) ? s : trim(s, isWhitespace); }

bool containsNonASCII(std::string_view text) { return asciiPrefixLength(text) != text.size(); }

std::size_t asciiPrefixLength(std::string_view text) {
    // Many bytes at a time: protocol parsers and charset checks ask this of every value and body.
    const char* const p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 32 <= n; i += 32) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
        if (_mm_movemask_epi8(_mm_or_si128(first, second)) != 0) break;
    }
#endif
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if ((word & 0x8080808080808080ULL) != 0) break;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return i;
    return n;
}

std::string_view trimWhitespaceAndNewlines(std::string_view s) {
    return hasVisibleASCIIEnds(s) ? s : trim(s, isWhitespaceOrNewline);
}

// --- Case, folding, normalisation -------------------------------------------------------------

std::string lowercased(std::string_view s) {
    if (isASCII(s)) return asciiLowercased(s);
    return mapUtf8(s, [](icu::StringPiece src, icu::ByteSink& sink, UErrorCode& status) {
        icu::CaseMap::utf8ToLower("", 0, src, sink, nullptr, status);  // "" is the root locale
    });
}

std::string uppercased(std::string_view s) {
    if (isASCII(s)) return asciiUppercased(s);
    return mapUtf8(s, [](icu::StringPiece src, icu::ByteSink& sink, UErrorCode& status) {
        icu::CaseMap::utf8ToUpper("", 0, src, sink, nullptr, status);
    });
}

std::string asciiLowercased(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

std::string asciiUppercased(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

std::string caseFolded(std::string_view s) {
    if (isASCII(s)) return asciiLowercased(s);
    return mapUtf8(s, [](icu::StringPiece src, icu::ByteSink& sink, UErrorCode& status) {
        icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, src, sink, nullptr, status);
    });
}

std::string foldedForSearch(std::string_view s) {
    if (isASCII(s)) return asciiLowercased(s);
    // Fold first: folding can itself produce marks (U+0130 folds to "i" + U+0307).
    const std::string decomposed = nfd(caseFolded(s));
    std::string stripped;
    stripped.reserve(decomposed.size());
    for (std::size_t pos = 0; pos < decomposed.size();) {
        const std::size_t start = pos;
        const char32_t c = nextScalar(decomposed, pos);
        if (u_charType(static_cast<UChar32>(c)) != U_NON_SPACING_MARK)
            stripped.append(decomposed, start, pos - start);
    }
    return nfc(stripped);
}

std::string nfc(std::string_view s) { return normalized(s, true); }

std::string nfd(std::string_view s) { return normalized(s, false); }

std::string_view trimSpacesAndTabs(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
    return s.substr(begin, end - begin);
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseDigits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return parseInteger(text);
}

std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string withLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t lf = text.find('\n');
        lines.push_back(text.substr(0, lf));
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    return lines;
}

std::vector<std::string_view> splitLinesAtLFOrCRLF(std::string_view text) {
    std::vector<std::string_view> lines = splitLines(text);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)  // every line but the last ended in LF
        if (lines[i].ends_with('\r')) lines[i].remove_suffix(1);
    return lines;
}

std::string collapsedWhitespace(std::string_view text) {
    std::string out;
    bool pendingSpace = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = nextScalar(text, pos);
        if (u_isUWhiteSpace(static_cast<UChar32>(c))) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        appendScalar(out, c);
    }
    return out;
}

namespace {

// Decodes the "%XX" at text[i], when there is one.
std::optional<char> escapeAt(std::string_view text, std::size_t i) {
    if (text[i] != '%' || i + 2 >= text.size()) return std::nullopt;
    const int high = hexDigitValue(text[i + 1]);
    const int low = hexDigitValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<char>(high << 4 | low);
}

}  // namespace

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const auto byte = escapeAt(text, i);
        if (!byte) return std::nullopt;
        out += *byte;
        i += 2;
    }
    if (!isValidUtf8(out)) return std::nullopt;
    return out;
}

std::string percentDecodedOrAsWritten(std::string_view text) {
    if (auto decoded = percentDecoded(text)) return std::move(*decoded);
    return std::string(text);
}

std::string percentDecodedKeepingBadEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const auto byte = escapeAt(text, i)) {
            out += *byte;
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string percentEncoded(std::string_view bytes, bool (*keep)(unsigned char byte)) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (keep(byte)) {
            out += c;
        } else {
            out += '%';
            appendHexByte(out, byte, HexCase::upper);
        }
    }
    return out;
}

}  // namespace corvane::text

namespace corvane::detail {

// The header grammars' character walk shares the per-thread break iterator and the ASCII fast
// path of the text helpers.
void walkCharacters(std::string_view s, CharacterVisitor visit, void* context) {
    std::size_t start = 0;
    text::forEachCharacterEnd(s, [&](std::size_t end) {
        visit(context, s.substr(start, end - start));
        start = end;
        return true;
    });
}

}  // namespace corvane::detail
