/*
 * Turns bytes with a charset label into UTF-8 by trying readers in a fixed order. decode()
 * normalises the label, then picks the UTF-8 check, one of two single-byte tables built at compile
 * time, or an ICU converter whose name encoding() supplies. An ICU route that finds no converter
 * or meets bad bytes yields nullopt, and control drops to decodeUtf8OrWindows1252, which has an
 * answer for every input. The state kept between calls is a per-thread cache of ICU converters,
 * reset before each reuse.
 */
#include "MIME/Charset.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "Support/Text.h"

namespace corvane::Charset {
namespace {

// --- UTF-8 validation (hot: every text body and header block passes through it) --------------

bool validUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            // Runs of ASCII, most of nearly every text, are passed over many bytes at a time.
            p += text::asciiPrefixLength(std::string_view(reinterpret_cast<const char*>(p), end - p));
            continue;
        }
        // C0 and C1 are left out because they could only spell scalars below 0x80 (C1 BF would be
        // 0x7F), and 80-BF cannot start a sequence. In each branch the length test comes first, so
        // a sequence cut off by the end of the text is refused before its missing bytes are read.
        if (b >= 0xC2 && b <= 0xDF) {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80) return false;
            p += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return false;
            // E0 80 AF would otherwise pass as a second spelling of "/" (0x2F); three-byte forms
            // start at U+0800, which is E0 A0 80.
            if (b == 0xE0 && p[1] < 0xA0) return false;  // overlong
            // ED A0 80 would be U+D800, while ED 9F BF is U+D7FF, the last scalar before the
            // surrogates.
            if (b == 0xED && p[1] > 0x9F) return false;  // surrogate
            p += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80) {
                return false;
            }
            if (b == 0xF0 && p[1] < 0x90) return false;  // overlong
            if (b == 0xF4 && p[1] > 0x8F) return false;  // above U+10FFFF
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

// --- Single-byte tables ------------------------------------------------------------------------

// A scalar's UTF-8 form, at most three bytes for these tables.
struct Utf8Unit {
    // Counts the bytes in use; the rest are zero. decodeSingleByte copies all three regardless and
    // advances by this count.
    std::uint8_t length;
    char bytes[3];
};

// The scalar must be at most 0xFFFF, as there is no four-byte form here. 0xE9 gives C3 A9, and
// 0x20AC gives E2 82 AC.
constexpr Utf8Unit utf8Unit(char32_t scalar) {
    if (scalar < 0x80) return {1, {static_cast<char>(scalar), 0, 0}};
    if (scalar < 0x800) {
        return {2, {static_cast<char>(0xC0 | (scalar >> 6)), static_cast<char>(0x80 | (scalar & 0x3F)), 0}};
    }
    return {3,
            {static_cast<char>(0xE0 | (scalar >> 12)), static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)),
             static_cast<char>(0x80 | (scalar & 0x3F))}};
}

// WHATWG index windows-1252 for 0x80-0x9F; the five holes keep their C1 control.
constexpr char32_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

using ByteTable = std::array<Utf8Unit, 256>;

// Outside 0x80-0x9F a byte is its own scalar, so 0xE9 becomes U+00E9, while 0x80 takes entry 0 of
// the list and becomes U+20AC.
constexpr ByteTable makeWindows1252() {
    ByteTable table{};
    for (char32_t b = 0; b < 256; ++b) {
        table[b] = utf8Unit(b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : b);
    }
    return table;
}

// ISO 8859-15 differs from ISO 8859-1 in eight positions.
constexpr std::pair<char32_t, char32_t> kLatin9Changes[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161},
                                                            {0xB4, 0x017D}, {0xB8, 0x017E}, {0xBC, 0x0152},
                                                            {0xBD, 0x0153}, {0xBE, 0x0178}};

constexpr ByteTable makeLatin9() {
    ByteTable table{};
    for (char32_t b = 0; b < 256; ++b) table[b] = utf8Unit(b);
    // Must follow the identity fill above, which would otherwise overwrite these entries. Bytes
    // 0x80-0x9F stay C1 controls in this table, unlike in the Windows-1252 one.
    for (const auto& [byte, scalar] : kLatin9Changes) table[byte] = utf8Unit(scalar);
    return table;
}

constexpr ByteTable kWindows1252 = makeWindows1252();
constexpr ByteTable kLatin9 = makeLatin9();

// The result has one scalar per input byte, so this cannot fail. The output is sized for the worst
// case up front, written through a raw pointer and trimmed at the end.
std::string decodeSingleByte(std::string_view bytes, const ByteTable& table) {
    std::string out;
    // Three bytes per input byte is also what makes the fixed-size writes below fit: each table
    // step stores three bytes even for a one-byte unit, and each block copy stores eight where at
    // least 24 are left.
    out.resize(bytes.size() * 3);
    char* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // Tests the top bit of all eight bytes at once, which gives the same answer in either
            // byte order. A block with any high bit set is left to the table, one byte at a time,
            // and the test is tried again after each.
            if (word & 0x8080808080808080ull) break;
            std::memcpy(o, p, 8);
            o += 8;
            p += 8;
        }
        // The block loop may have consumed the last byte, and the table step would then read past
        // the end.
        if (p == end) break;
        const Utf8Unit& unit = table[*p++];
        o[0] = unit.bytes[0];
        o[1] = unit.bytes[1];
        o[2] = unit.bytes[2];
        o += unit.length;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

// --- Fixed name groups -------------------------------------------------------------------------

bool isAnyOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (const auto candidate : names) {
        if (name == candidate) return true;
    }
    return false;
}

// The choice is made for the whole text. One stray E9 in otherwise valid UTF-8 makes each byte a
// character of its own, so a C3 A9 elsewhere in it comes out as two characters instead of U+00E9.
std::string decodeUtf8OrWindows1252(std::string_view bytes) {
    if (validUtf8(bytes)) return std::string(bytes);
    return decodeSingleByte(bytes, kWindows1252);
}

// --- ICU converters ----------------------------------------------------------------------------

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Opening a converter looks its name up in ICU's alias tables; each thread keeps the ones it has
// used, set to stop at the first invalid sequence.
UConverter* converterFor(const std::string& icuName) {
    thread_local std::unordered_map<std::string, ConverterPtr> cache;
    auto it = cache.find(icuName);
    if (it != cache.end()) {
        // An earlier decode may have stopped in the middle of a sequence or in a shifted state,
        // which must not leak into this text.
        ucnv_reset(it->second.get());
        return it->second.get();
    }
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(icuName.c_str(), &status));
    if (U_FAILURE(status) || !converter) return nullptr;
    // ICU's default is to substitute U+FFFD for bad bytes and carry on; the decode would then
    // succeed and the fallback in decode() would not be reached.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    // Clearing closes the cached converters, so a pointer from this function is good only until
    // the next call on the same thread. It happens before the insertion, so the new converter
    // survives it.
    if (cache.size() > 64) cache.clear();
    return cache.emplace(icuName, std::move(converter)).first->second.get();
}

// The text, or nullopt when the converter meets an invalid or truncated sequence.
std::optional<std::string> decodeWithICU(std::string_view bytes, const std::string& icuName) {
    UConverter* converter = converterFor(icuName);
    if (!converter) return std::nullopt;
    // Keeps length * 2 + 16, the buffer size below, within int32_t, the type ICU takes for
    // lengths. Longer input counts as undecodable here.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX / 2 - 16)) return std::nullopt;
    const auto length = static_cast<int32_t>(bytes.size());

    std::u16string utf16(static_cast<std::size_t>(length) * 2 + 16, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t units = ucnv_toUChars(converter, utf16.data(), static_cast<int32_t>(utf16.size()), bytes.data(),
                                  length, &status);
    // On overflow ICU still returns the full length needed, so a second pass with that size, plus
    // one unit for the terminator, is enough.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        utf16.assign(static_cast<std::size_t>(units) + 1, u'\0');
        status = U_ZERO_ERROR;
        ucnv_reset(converter);
        units = ucnv_toUChars(converter, utf16.data(), static_cast<int32_t>(utf16.size()), bytes.data(),
                              length, &status);
    }
    if (U_FAILURE(status)) return std::nullopt;

    // Unpaired surrogates make u_strToUTF8 fail, which also counts as an invalid decode.
    std::string out(static_cast<std::size_t>(units) * 3, '\0');
    int32_t written = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, utf16.data(), units, &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// ISO-2022-JP text joined from several pieces (adjacent encoded words, RFC 2231 sections) has
// each piece end in "ESC ( B" and the next begin with its own designation, and a piece may hold
// nothing but designations. ICU refuses a designation with no text after it, so an escape sequence
// directly followed by another is dropped: the later one replaces it anyway.
bool isIso2022Jp(const std::string& icuName) {
    return icuName.starts_with("ISO-2022-JP") || icuName.starts_with("ISO_2022,locale=ja");
}

// The length of the escape sequence at `at` (ESC, intermediate bytes 0x20-0x2F, one final byte
// 0x30-0x7E), or 0 when none stands there.
std::size_t escapeSequenceLength(std::string_view bytes, std::size_t at) {
    // An offset at or past the end gives 0, so callers may ask about the position just after a
    // sequence that closes the text.
    if (at >= bytes.size() || bytes[at] != '\x1B') return 0;
    std::size_t end = at + 1;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2F) ++end;
    // At least one intermediate byte is required: ESC ( B gives 3 and ESC $ ( D gives 4, but ESC N
    // gives 0 and is copied like text.
    if (end == at + 1 || end >= bytes.size() || bytes[end] < 0x30 || bytes[end] > 0x7E) return 0;
    return end + 1 - at;
}

std::string withoutRedundantDesignations(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t length = escapeSequenceLength(bytes, pos);
        if (length == 0) {
            out.push_back(bytes[pos++]);
            continue;
        }
        // Looks one sequence ahead, so of a run only the last is kept. In "ESC ( B ESC $ B"
        // followed by text, the first has length 3 and another starts at offset 3, so only ESC $ B
        // is written. A sequence at the very end is kept too.
        if (escapeSequenceLength(bytes, pos + length) == 0) out.append(bytes.substr(pos, length));
        pos += length;
    }
    return out;
}

}  // namespace

std::string normalize(std::optional<std::string_view> label) {
    if (!label) return {};
    std::string name = text::lowercased(text::trimWhitespaceAndNewlines(*label));
    // The size test keeps a lone quote from counting as both ends of a pair. Quotes go before the
    // "*" cut, so "utf-8*en" in quotes becomes utf-8.
    if (name.size() > 1 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (const auto star = name.find('*'); star != std::string::npos) name.resize(star);
    return name;
}

// Expects the output of normalize(), since the table comparison is exact and its names are lower
// case. The table is consulted before ICU, so its spellings do not depend on the registries.
std::optional<std::string> encoding(std::string_view normalizedName) {
    struct Entry {
        std::string_view name;
        const char* icuName;
    };
    static constexpr Entry kTable[] = {
        {"utf-16", "UTF-16"},       {"utf-16le", "UTF-16LE"},
        {"utf-16be", "UTF-16BE"},   {"iso-8859-2", "ISO-8859-2"},
        {"latin2", "ISO-8859-2"},   {"windows-1250", "windows-1250"},
        {"cp1250", "windows-1250"}, {"windows-1251", "windows-1251"},
        {"cp1251", "windows-1251"}, {"windows-1253", "windows-1253"},
        {"cp1253", "windows-1253"}, {"windows-1254", "windows-1254"},
        {"cp1254", "windows-1254"}, {"shift_jis", "Shift_JIS"},
        {"shift-jis", "Shift_JIS"}, {"sjis", "Shift_JIS"},
        {"x-sjis", "Shift_JIS"},    {"ms_kanji", "Shift_JIS"},
        {"euc-jp", "EUC-JP"},       {"iso-2022-jp", "ISO-2022-JP"},
    };
    for (const auto& entry : kTable) {
        if (entry.name == normalizedName) return std::string(entry.icuName);
    }
    // ICU takes a C string, so a name with a NUL inside would be looked up as just the part before
    // it.
    if (normalizedName.empty() || normalizedName.find('\0') != std::string_view::npos) return std::nullopt;
    // Only names registered with IANA (or as MIME names) count; ICU's own aliases do not.
    const std::string name(normalizedName);
    for (const char* standard : {"IANA", "MIME"}) {
        UErrorCode status = U_ZERO_ERROR;
        const char* canonical = ucnv_getCanonicalName(name.c_str(), standard, &status);
        if (U_SUCCESS(status) && canonical && *canonical) return std::string(canonical);
    }
    return std::nullopt;
}

namespace {
// Labels whose bytes are read as UTF-8 (with the Windows-1252 fallback).
bool readsAsUtf8(std::string_view normalizedName) {
    // The empty name covers both an absent label and one that is empty after normalising.
    return isAnyOf(normalizedName, {"", "utf-8", "utf8", "unicode-1-1-utf-8", "us-ascii", "ascii",
                                    "ansi_x3.4-1968", "7bit", "8bit"});
}
}  // namespace

std::string decodeOwned(std::string&& bytes, std::optional<std::string_view> label) {
    // Nothing is moved unless both tests pass, so the bytes are still intact for decode() below.
    if (readsAsUtf8(normalize(label)) && validUtf8(bytes)) return std::move(bytes);
    return decode(std::string_view(bytes), label);
}

std::string decode(std::string_view bytes, std::optional<std::string_view> label) {
    if (bytes.empty()) return {};
    const std::string name = normalize(label);
    if (readsAsUtf8(name)) return decodeUtf8OrWindows1252(bytes);
    // These names must be caught before encoding(), because ICU knows ISO 8859-1 as a charset of
    // its own, in which 0x93 is a control rather than the opening quote U+201C.
    if (isAnyOf(name, {"iso-8859-1", "iso8859-1", "latin1", "l1", "iso_8859-1", "cp819", "windows-1252",
                       "cp1252", "x-cp1252"})) {
        return decodeSingleByte(bytes, kWindows1252);
    }
    if (isAnyOf(name, {"iso-8859-15", "iso8859-15", "latin-9", "latin9"}))
        return decodeSingleByte(bytes, kLatin9);
    if (const auto icuName = encoding(name)) {
        if (isIso2022Jp(*icuName)) {
            // If the cleaned text still fails, the raw bytes are not tried with ICU again; control
            // goes to the fallback at the end, which reads the original bytes.
            if (auto text = decodeWithICU(withoutRedundantDesignations(bytes), *icuName))
                return std::move(*text);
        } else if (auto text = decodeWithICU(bytes, *icuName)) {
            return std::move(*text);
        }
    }
    return decodeUtf8OrWindows1252(bytes);
}

std::string decodeWindows1252(std::string_view bytes) { return decodeSingleByte(bytes, kWindows1252); }

std::string decodeLatin9(std::string_view bytes) { return decodeSingleByte(bytes, kLatin9); }

std::string decodeHeaderBytes(std::string_view bytes) { return decodeUtf8OrWindows1252(bytes); }

// The result views either the caller's bytes or storage, so both must outlive it, and reusing
// storage for another call can invalidate an earlier result. With valid UTF-8, storage keeps its
// old content.
std::string_view headerText(std::string_view bytes, std::string& storage) {
    if (validUtf8(bytes)) return bytes;
    storage = decodeSingleByte(bytes, kWindows1252);
    return storage;
}

}  // namespace corvane::Charset
