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

// Whole quads from p on, while they come (the vector steps take the standard alphabet, the
// quads after them the URL-safe one too).
inline void decodeRuns(const unsigned char*& p, const unsigned char* end, unsigned char*& o) {
#if defined(__x86_64__)
    if (kHasAVX2) {
        if (decodeRunsOfThirtyTwo(p, end, o) && kHasSSSE3) decodeRunsOfSixteen(p, end, o);
    } else if (kHasSSSE3) {
        decodeRunsOfSixteen(p, end, o);
    }
#endif
    while (end - p >= 4) {
        const std::uint32_t v = kQuad0[p[0]] | kQuad1[p[1]] | kQuad2[p[2]] | kQuad3[p[3]];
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

// The one decoder behind decode() and decodeBody(): bytes outside the alphabet are passed over
// one at a time, the bulk of the data by the run of whole quads. With endAtPadding, an "=" that
// fills the quad begun ends the data (the count of "=" starts again at each character, as
// Python counts it); otherwise every "=" is passed over too.
std::string decodeSkipping(std::string_view text, bool endAtPadding) {
    return decodedInto(text.size(), [&](unsigned char* const begin) {
        auto* o = begin;
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto* const end = p + text.size();
        Sextets sextets;
        int pads = 0;
        while (p != end) {
            // Only at a character of the alphabet: a long run of junk costs one look-up a byte.
            if (sextets.pending == 0 && kValues[*p] != kSkip) {
                decodeRuns(p, end, o);
                if (p == end) break;
            }
            const unsigned char c = *p++;
            const std::uint8_t v = kValues[c];
            if (v != kSkip) {
                pads = 0;
                sextets.add(v, o);
            } else if (c == '=' && endAtPadding && sextets.pending >= 2 && sextets.pending + ++pads >= 4) {
                break;
            }
        }
        sextets.finish(o);
        return static_cast<std::size_t>(o - begin);
    });
}

}  // namespace

std::string decode(std::string_view text) { return decodeSkipping(text, false); }

std::string decodeBody(std::string_view body) { return decodeSkipping(body, true); }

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
