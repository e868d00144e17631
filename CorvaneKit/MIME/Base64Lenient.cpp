#include "MIME/Base64Lenient.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace corvane::Base64Lenient {
namespace {

constexpr std::uint8_t kSkip = 0xFF;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 256> makeValues() {
    std::array<std::uint8_t, 256> values{};
    for (auto& v : values) v = kSkip;
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    // The URL-safe alphabet reads as the standard one.
    values['-'] = 62;
    values['_'] = 63;
    return values;
}
constexpr auto kValues = makeValues();

// Pre-shifted sextets for a whole quad at a time; any byte outside the alphabet sets a bit above
// the 24 data bits, so one test rejects the quad and the slow path takes over.
constexpr std::uint32_t kBad = 0xFF000000u;
constexpr std::array<std::uint32_t, 256> makeShifted(int shift) {
    std::array<std::uint32_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = kValues[c] == kSkip ? kBad : static_cast<std::uint32_t>(kValues[c]) << shift;
    }
    return table;
}
constexpr auto kQuad0 = makeShifted(18);
constexpr auto kQuad1 = makeShifted(12);
constexpr auto kQuad2 = makeShifted(6);
constexpr auto kQuad3 = makeShifted(0);

// The same for the standard alphabet alone: "-" and "_" decide a line's shape, so the one-pass
// body decoder takes them one at a time.
constexpr std::array<std::uint32_t, 256> makeStrict(int shift) {
    std::array<std::uint32_t, 256> table = makeShifted(shift);
    table['-'] = kBad;
    table['_'] = kBad;
    return table;
}
constexpr auto kStrict0 = makeStrict(18);
constexpr auto kStrict1 = makeStrict(12);
constexpr auto kStrict2 = makeStrict(6);
constexpr auto kStrict3 = makeStrict(0);

// Three bytes from a quad's 24 bits, stored as one word whose fourth byte the next write covers
// (the decoders' buffers hold room for it past their last triple).
inline void putTriple(unsigned char*& o, std::uint32_t bits) {
    std::uint32_t word = bits << 8;
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
    std::memcpy(o, &word, 4);
    o += 3;
}

// Room the decoders keep past the bytes their input can give: a triple is stored as a word, a
// run of sixteen characters as sixteen bytes of which twelve count, and one of thirty-two as
// thirty-two of which twenty-four count (the eight past them fall within the next characters'
// room and this slack).
constexpr std::size_t kSlack = 16;

#if defined(__x86_64__)
// Sixteen characters of the standard alphabet at a time into twelve bytes, as long as they come;
// of the first sixteen that hold any other byte (a line break among them), the whole quads
// before that byte are taken too, and the rest is left to the quads. The classic table lookups
// by nibble: a byte is in the alphabet when the classes of its low and its high nibble share no
// bit, and the high nibble (with "/" apart) gives what to add to make its sextet. Each triple
// comes from its own four lanes only, so the lanes past a byte outside the alphabet spoil none
// of the triples before it.
__attribute__((target("ssse3"))) void decodeRunsOfSixteen(const unsigned char*& p, const unsigned char* end,
                                                          unsigned char*& o) {
    const __m128i lowClasses = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13,
                                             0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m128i highClasses = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10,
                                              0x10, 0x10, 0x10, 0x10, 0x10);
    const __m128i shifts = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i slash = _mm_set1_epi8(0x2F);
    const __m128i zero = _mm_setzero_si128();
    const __m128i pairs = _mm_set1_epi32(0x01400140);
    const __m128i quads = _mm_set1_epi32(0x00011000);
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    while (end - p >= 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i lowNibbles = _mm_and_si128(in, slash);
        const __m128i highNibbles = _mm_and_si128(_mm_srli_epi32(in, 4), slash);
        const __m128i low = _mm_shuffle_epi8(lowClasses, lowNibbles);
        const __m128i high = _mm_shuffle_epi8(highClasses, highNibbles);
        const unsigned outside = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(low, high), zero))) & 0xFFFFu;
        const int taken = outside == 0 ? 4 : __builtin_ctz(outside) / 4;  // whole quads before it
        if (taken == 0) break;
        const __m128i shift = _mm_shuffle_epi8(shifts, _mm_add_epi8(_mm_cmpeq_epi8(in, slash), highNibbles));
        const __m128i sextets = _mm_add_epi8(in, shift);
        const __m128i merged = _mm_madd_epi16(_mm_maddubs_epi16(sextets, pairs), quads);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(merged, order));
        p += 4 * taken;
        o += 3 * taken;
        if (taken < 4) break;
    }
}

// The same thirty-two characters at a time, into twenty-four bytes: each half of the register
// works as the sixteen-character form does, and the two halves' triples are then put side by side.
// Returns whether it stopped for want of thirty-two characters rather than at a byte outside the
// alphabet.
__attribute__((target("avx2"))) bool decodeRunsOfThirtyTwo(const unsigned char*& p, const unsigned char* end,
                                                           unsigned char*& o) {
    const __m256i lowClasses = _mm256_broadcastsi128_si256(_mm_setr_epi8(
        0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A));
    const __m256i highClasses = _mm256_broadcastsi128_si256(_mm_setr_epi8(
        0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10));
    const __m256i shifts =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0));
    const __m256i slash = _mm256_set1_epi8(0x2F);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i pairs = _mm256_set1_epi32(0x01400140);
    const __m256i quads = _mm256_set1_epi32(0x00011000);
    const __m256i order =
        _mm256_broadcastsi128_si256(_mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    const __m256i sideBySide = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    while (end - p >= 32) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i lowNibbles = _mm256_and_si256(in, slash);
        const __m256i highNibbles = _mm256_and_si256(_mm256_srli_epi32(in, 4), slash);
        const __m256i low = _mm256_shuffle_epi8(lowClasses, lowNibbles);
        const __m256i high = _mm256_shuffle_epi8(highClasses, highNibbles);
        const unsigned outside =
            ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(low, high), zero)));
        const int taken = outside == 0 ? 8 : __builtin_ctz(outside) / 4;  // whole quads before it
        if (taken == 0) return false;
        const __m256i shift = _mm256_shuffle_epi8(shifts, _mm256_add_epi8(_mm256_cmpeq_epi8(in, slash), highNibbles));
        const __m256i sextets = _mm256_add_epi8(in, shift);
        const __m256i merged = _mm256_madd_epi16(_mm256_maddubs_epi16(sextets, pairs), quads);
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(merged, order), sideBySide);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), packed);
        p += 4 * taken;
        o += 3 * taken;
        if (taken < 8) return false;
    }
    return true;
}

bool hasSSSE3() {
    __builtin_cpu_init();  // this runs among the static initialisers
    return __builtin_cpu_supports("ssse3");
}
const bool kHasSSSE3 = hasSSSE3();
bool hasAVX2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool kHasAVX2 = hasAVX2();
#endif

// Whole quads of the standard alphabet from p on, while they come.
inline void decodeRuns(const unsigned char*& p, const unsigned char* end, unsigned char*& o) {
#if defined(__x86_64__)
    if (kHasAVX2) {
        if (decodeRunsOfThirtyTwo(p, end, o) && kHasSSSE3) decodeRunsOfSixteen(p, end, o);
    } else if (kHasSSSE3) {
        decodeRunsOfSixteen(p, end, o);
    }
#endif
    while (end - p >= 4) {
        const std::uint32_t v = kStrict0[p[0]] | kStrict1[p[1]] | kStrict2[p[2]] | kStrict3[p[3]];
        if (v & kBad) break;
        putTriple(o, v);
        p += 4;
    }
}

// Sextets gathered one at a time, written out by the quad.
struct Sextets {
    std::uint32_t acc = 0;
    int pending = 0;  // sextets in acc

    void add(std::uint8_t value, unsigned char*& o) {
        acc = (acc << 6) | value;
        if (++pending == 4) {
            putTriple(o, acc);
            acc = 0;
            pending = 0;
        }
    }
    // The tail as if padded: two sextets give one byte, three give two; a lone one is dropped.
    void finish(unsigned char*& o) const {
        if (pending == 2) {
            *o++ = static_cast<unsigned char>(acc >> 4);
        } else if (pending == 3) {
            *o++ = static_cast<unsigned char>(acc >> 10);
            *o++ = static_cast<unsigned char>(acc >> 2);
        }
    }
};

inline void encodeInto(const unsigned char* in, std::size_t length, char* out) {
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    const std::size_t rest = length - i;
    if (rest == 1) {
        const std::uint32_t v = std::uint32_t{in[i]} << 16;
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    } else if (rest == 2) {
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8);
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = '=';
    }
}

constexpr std::size_t encodedLength(std::size_t length) { return (length + 2) / 3 * 4; }

// Character classes of body lines.
enum : std::uint8_t { kData = 1, kUrlSafe = 2, kPad = 4, kBlank = 8, kOther = 16, kLineBreak = 32 };
constexpr std::array<std::uint8_t, 256> makeClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (auto& c : classes) c = kOther;
    for (int i = 0; i < 64; ++i) classes[static_cast<unsigned char>(kAlphabet[i])] = kData;
    classes['-'] = kUrlSafe;
    classes['_'] = kUrlSafe;
    classes['='] = kPad;
    classes[' '] = kBlank;
    classes['\t'] = kBlank;
    classes['\r'] = kBlank;
    classes['\n'] = kLineBreak;
    return classes;
}
constexpr auto kClasses = makeClasses();

}  // namespace

namespace {

// The one pass behind decodeBody() and dataEnd(): each line is decoded as it is read, and a line
// found to lie past the data is taken back out of the output (classifying every byte first and
// then decoding them again cost the parse half its speed). The decoder finds each line's end
// itself, as the byte that stops its run of whole quads, rather than searching for it first.
//
// A line of the alphabet is data wherever it stands: encoders differ in their lines' widths (a
// first line of its own width, chunks wrapped one by one, each with its short last line), so
// neither a short line nor a wider one tells where the data ends. It ends at its padding (an "="
// that completes a quad; one that doesn't is skipped), at the body's end, or before a line that
// can't be base64: one that begins with "--" (a delimiter, whole or cut, or a signature's
// separator), or one with two stray characters or more before any padding. A stray is a
// character outside the alphabet other than white space (a UTF-8 sequence counts once), and a
// run of spaces or tabs with data after it on its line, so words with spaces and punctuation end
// the data while one stray byte inside a line of data (a "!", a space, an 8-bit pair) is
// skipped. Blank lines, and lines of one stray and no data, are passed over; lines that can't be
// data before the first line of data are skipped. That first line also sets the alphabet: "-"
// and "_" are data only in a body whose first line uses them.
//
// Writes into `begin`, which holds room for size / 4 * 3 + kSlack bytes, and returns the bytes
// written.
std::size_t scanBody(std::string_view body, unsigned char* const begin, std::size_t* dataEndOffset,
                     std::vector<std::size_t>* tailStarts) {
    // The bytes that sextets still waiting when a line begins give on their own, which are also
    // the first bytes of the triple that the next line completes.
    static constexpr std::size_t kWaitingBytes[4] = {0, 0, 1, 2};
    auto* o = begin;
    const auto* const base = reinterpret_cast<const unsigned char*>(body.data());
    const auto* const bodyEnd = base + body.size();
    Sextets sextets;
    bool started = false;  // a line of data has been read
    bool urlSafe = false;
    std::size_t widest = 0;  // characters of the widest line of data so far
    std::size_t dataEndAt = body.size();
    std::size_t afterData = 0;  // just past the last line of data and its line break
    int pads = 0;               // "=" since the last character of data, on any line
    std::size_t lineStart = 0;
    // A line of data of `characters`, which began with the output at `out` and `waiting` sextets.
    const auto tookLine = [&](std::size_t characters, std::size_t out, int waiting) {
        if (characters >= widest) {
            widest = characters;
            if (tailStarts) tailStarts->clear();
        } else if (tailStarts) {
            tailStarts->push_back(out + kWaitingBytes[waiting]);
        }
    };
    while (lineStart < body.size()) {
        // The bulk of a body: lines of whole quads of the standard alphabet, each ended by LF or
        // CR LF. Such a line is data and changes nothing but where the data and the widest line
        // stand, so it is taken without the checks below; any other line (one that begins "--"
        // among them) goes through them from its start.
        if (started && sextets.pending == 0) {
            while (true) {
                const auto* const q = base + lineStart;
                const auto* p = q;
                unsigned char* lineOut = o;
                if (p != bodyEnd && kClasses[*p] == kData) decodeRuns(p, bodyEnd, lineOut);
                if (p == q || p == bodyEnd) break;
                const auto characters = static_cast<std::size_t>(p - q);
                if (*p == '\n') {
                    ++p;
                } else if (*p == '\r' && bodyEnd - p >= 2 && p[1] == '\n') {
                    p += 2;
                } else {
                    break;
                }
                tookLine(characters, static_cast<std::size_t>(o - begin), 0);
                o = lineOut;
                pads = 0;
                lineStart = static_cast<std::size_t>(p - base);
                afterData = lineStart;
            }
            if (lineStart >= body.size()) break;
        }
        if (body.size() - lineStart >= 2 && base[lineStart] == '-' && base[lineStart + 1] == '-') {
            dataEndAt = afterData;
            break;
        }
        // Where the output stood before this line, to take the line back out.
        unsigned char* const lineOut = o;
        const Sextets lineSextets = sextets;
        const int linePads = pads;
        const bool takesUrlSafe = !started || urlSafe;
        const auto* p = base + lineStart;
        bool sawUrlSafe = false;
        bool sawData = false;
        bool gap = false;         // spaces or tabs after data on this line
        bool inSequence = false;  // the byte before was a stray of 0x80 or up
        int strays = 0;
        bool padded = false;
        bool lineBreak = false;
        while (p != bodyEnd) {
            if (sextets.pending == 0 && kClasses[*p] == kData) {
                // Whole quads of the standard alphabet, the bulk of every encoder's line; a line
                // break is outside the alphabet, so no run goes past one.
                if (gap) ++strays;
                gap = false;
                sawData = true;
                inSequence = false;
                pads = 0;
                decodeRuns(p, bodyEnd, o);
                if (p == bodyEnd) break;
            }
            const unsigned char c = *p++;
            const std::uint8_t kind = kClasses[c];
            if (kind == kLineBreak) {
                lineBreak = true;
                break;
            }
            if (kind == kBlank) {
                // A lone CR is a line break of older systems, not a gap between words.
                gap = gap || (sawData && c != '\r');
                inSequence = false;
            } else if (kind == kPad) {
                inSequence = false;
                if (sextets.pending >= 2 && sextets.pending + ++pads >= 4) {
                    padded = true;
                    break;
                }
            } else if (kind == kData || (kind == kUrlSafe && takesUrlSafe)) {
                if (gap) ++strays;
                gap = false;
                sawData = true;
                inSequence = false;
                pads = 0;
                sawUrlSafe = sawUrlSafe || kind == kUrlSafe;
                sextets.add(kValues[c], o);
            } else {
                // A continuation byte right after a stray of 0x80 or up is the same character.
                if (!inSequence || (c & 0xC0) != 0x80) ++strays;
                inSequence = c >= 0x80;
            }
        }
        std::size_t lineEnd = lineBreak ? static_cast<std::size_t>(p - base) - 1 : body.size();
        if (padded) {
            // What follows the padding on its line is no longer read.
            const void* const lineFeed = std::memchr(p, '\n', static_cast<std::size_t>(bodyEnd - p));
            lineBreak = lineFeed != nullptr;
            lineEnd = lineBreak ? static_cast<std::size_t>(static_cast<const unsigned char*>(lineFeed) - base) : body.size();
        }
        if (strays >= 2) {
            o = lineOut;
            sextets = lineSextets;
            pads = linePads;
            if (started) {
                dataEndAt = afterData;
                break;
            }
            padded = false;  // skipped with the rest of the line: the data has yet to begin
        } else {
            // Each triple written stands for four characters; the rest wait in the sextets.
            const std::size_t characters =
                static_cast<std::size_t>(o - lineOut) / 3 * 4 + sextets.pending - lineSextets.pending;
            if (characters != 0) {
                if (!started) urlSafe = sawUrlSafe;
                started = true;
                tookLine(characters, static_cast<std::size_t>(lineOut - begin), lineSextets.pending);
                afterData = lineBreak ? lineEnd + 1 : body.size();
            }
        }
        if (padded) {
            dataEndAt = lineEnd;
            break;
        }
        lineStart = lineEnd + 1;
    }
    sextets.finish(o);
    if (dataEndOffset) *dataEndOffset = dataEndAt;
    return static_cast<std::size_t>(o - begin);
}

// Room for the bytes of `length` characters of base64, filled by `write` (which returns how many
// it wrote) without first zeroing it: a decoded attachment is most of a message's bytes.
template <class Write>
std::string decodedInto(std::size_t length, Write write) {
    std::string out;
    out.resize_and_overwrite(length / 4 * 3 + kSlack, [&](char* buffer, std::size_t) {
        return write(reinterpret_cast<unsigned char*>(buffer));
    });
    return out;
}

}  // namespace

std::size_t dataEnd(std::string_view body) {
    std::size_t end = 0;
    decodedInto(body.size(), [&](unsigned char* out) { return scanBody(body, out, &end, nullptr); });
    return end;
}

std::string decodeBody(std::string_view body, std::vector<std::size_t>* tailStarts) {
    if (tailStarts) tailStarts->clear();
    return decodedInto(body.size(), [&](unsigned char* out) { return scanBody(body, out, nullptr, tailStarts); });
}

std::string decode(std::string_view text) {
    return decodedInto(text.size(), [&](unsigned char* const begin) {
        auto* o = begin;
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto* const end = p + text.size();
        Sextets sextets;
        while (true) {
            if (sextets.pending == 0) {
                while (end - p >= 4) {
                    const std::uint32_t v = kQuad0[p[0]] | kQuad1[p[1]] | kQuad2[p[2]] | kQuad3[p[3]];
                    if (v & kBad) break;
                    putTriple(o, v);
                    p += 4;
                }
            }
            if (p == end) break;
            const std::uint8_t v = kValues[*p++];
            if (v == kSkip) continue;
            sextets.add(v, o);
        }
        sextets.finish(o);
        return static_cast<std::size_t>(o - begin);
    });
}

std::string encode(std::string_view bytes) {
    std::string out(encodedLength(bytes.size()), '\0');
    encodeInto(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
    return out;
}

std::string encodeWrapped(std::string_view bytes) {
    constexpr std::size_t kLineBytes = 57;  // 76 characters of base64
    if (bytes.empty()) return {};
    const std::size_t lines = (bytes.size() + kLineBytes - 1) / kLineBytes;
    std::string out(encodedLength(bytes.size()) + (lines - 1) * 2, '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char* o = out.data();
    for (std::size_t offset = 0; offset < bytes.size(); offset += kLineBytes) {
        if (offset != 0) {
            *o++ = '\r';
            *o++ = '\n';
        }
        const std::size_t length = std::min(kLineBytes, bytes.size() - offset);
        encodeInto(in + offset, length, o);
        o += encodedLength(length);
    }
    return out;
}

}  // namespace corvane::Base64Lenient
