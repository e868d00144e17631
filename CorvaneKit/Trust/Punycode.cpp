/*
 * Converts one domain label between UTF-8 and Punycode digits. The ASCII characters are copied
 * first, and every other character becomes a variable-length number that says how far to advance
 * through code points and insert positions. decode and encode share adapt and threshold and must
 * update the bias at the same moments, or one could not read what the other wrote.
 */
#include "Trust/Punycode.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "Support/Text.h"

namespace corvane::Punycode {

namespace {

// These parameters are fixed by RFC 3492; changing one yields a different coding that other
// software cannot read.
constexpr std::uint64_t kBase = 36;
constexpr std::uint64_t kTMin = 1;
constexpr std::uint64_t kTMax = 26;
constexpr std::uint64_t kSkew = 38;
constexpr std::uint64_t kDamp = 700;
constexpr std::uint64_t kInitialBias = 72;
constexpr std::uint64_t kInitialN = 0x80;
// Limits decode, where each insertion may shift the whole output, so the work grows with the
// square of the length.
constexpr std::size_t kMaxCodePoints = 256;
// Far above any value a valid label can reach, far below where the arithmetic could wrap.
constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();

// Computes the bias for the next number from the size of the last one; the first is damped more
// strongly. For delta 745 with 6 points, first: 745 / 700 is 1, 1 / 6 adds 0, and 36 * 1 / 39
// gives bias 0.
std::uint64_t adapt(std::uint64_t delta, std::uint64_t points, bool first) {
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / points;
    std::uint64_t k = 0;
    while (delta > ((kBase - kTMin) * kTMax) / 2) {
        delta /= kBase - kTMin;
        k += kBase;
    }
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

// The digit value below which a number ends. With bias 72, k of 36 and 72 give 1 and 108 gives 26;
// the first test also keeps k - bias from wrapping.
std::uint64_t threshold(std::uint64_t k, std::uint64_t bias) {
    if (k <= bias) return kTMin;
    if (k >= bias + kTMax) return kTMax;
    return k - bias;
}

std::optional<std::uint64_t> digitValue(char32_t c) {
    if (c >= '0' && c <= '9') return c - '0' + 26;
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    return std::nullopt;
}

bool isScalar(std::uint64_t n) { return n < 0x110000 && !(n >= 0xD800 && n <= 0xDFFF); }

std::vector<char32_t> scalars(std::string_view text) {
    std::vector<char32_t> out;
    std::size_t pos = 0;
    while (pos < text.size()) out.push_back(text::nextScalar(text, pos));
    return out;
}

}  // namespace

char digit(int value) {
    return value < 26 ? static_cast<char>('a' + value) : static_cast<char>('0' + (value - 26));
}

std::optional<std::string> decode(std::string_view encoded) {
    const std::vector<char32_t> input = scalars(encoded);
    std::vector<char32_t> output;
    std::size_t start = 0;
    // The last "-" separates literal characters from digits, so earlier hyphens belong to the
    // label. Without one, start stays 0 and everything is read as digits.
    for (std::size_t j = input.size(); j > 0; --j) {
        if (input[j - 1] == '-') {
            for (std::size_t b = 0; b + 1 < j; ++b) {
                if (input[b] >= 0x80) return std::nullopt;
                output.push_back(input[b]);
            }
            start = j;
            break;
        }
    }
    if (output.size() > kMaxCodePoints) return std::nullopt;

    std::uint64_t n = kInitialN;
    std::uint64_t i = 0;
    std::uint64_t bias = kInitialBias;
    std::size_t in = start;
    while (in < input.size()) {
        const std::uint64_t oldI = i;
        std::uint64_t w = 1;
        for (std::uint64_t k = kBase;; k += kBase) {
            if (in >= input.size()) return std::nullopt;
            const auto value = digitValue(input[in++]);
            if (!value) return std::nullopt;
            // Checked before multiplying, so that i stays within kLimit; the test on w below does
            // the same for the weight.
            if (*value > (kLimit - i) / w) return std::nullopt;
            i += *value * w;
            const std::uint64_t t = threshold(k, bias);
            if (*value < t) break;
            if (w > kLimit / (kBase - t)) return std::nullopt;
            w *= kBase - t;
        }
        const std::uint64_t points = output.size() + 1;
        // oldI is 0 for the first number alone, because the ++i at the end of each round leaves i
        // at 1 or more.
        bias = adapt(i - oldI, points, oldI == 0);
        // The quotient advances the code point and the remainder is the insert position. In
        // "bcher-kva" the digits 10, 21, 0 give i = 10 + 21 * 35 = 745; 745 / 6 = 124 makes n
        // 0xFC, and remainder 1 puts it after the "b": "bücher".
        if (i / points > kLimit - n) return std::nullopt;
        n += i / points;
        i %= points;
        if (!isScalar(n)) return std::nullopt;
        if (output.size() + 1 > kMaxCodePoints) return std::nullopt;
        output.insert(output.begin() + static_cast<std::ptrdiff_t>(i), static_cast<char32_t>(n));
        ++i;
    }
    std::string result;
    for (const char32_t c : output) text::appendScalar(result, c);
    return result;
}

std::optional<std::string> encode(std::string_view label) {
    const std::vector<char32_t> input = scalars(label);
    std::string output;
    for (const char32_t c : input)
        if (c < 0x80) output.push_back(static_cast<char>(c));
    const std::uint64_t basic = output.size();
    if (basic > 0) output.push_back('-');

    std::uint64_t n = kInitialN;
    std::uint64_t delta = 0;
    std::uint64_t bias = kInitialBias;
    std::uint64_t handled = basic;
    while (handled < input.size()) {
        std::uint64_t m = std::numeric_limits<std::uint64_t>::max();
        // Finds the smallest code point not yet written; the loop condition guarantees there is
        // one, so m never keeps its start value.
        for (const char32_t c : input)
            if (c >= n && c < m) m = c;
        if ((m - n) > (kLimit - delta) / (handled + 1)) return std::nullopt;
        delta += (m - n) * (handled + 1);
        n = m;
        for (const char32_t c : input) {
            // A smaller character is already in the decoder's output, so it is one more insert
            // position to step over.
            if (c < n) {
                if (++delta > kLimit) return std::nullopt;
            }
            if (c == n) {
                // For "bücher" delta is 124 * 6 + 1 = 745. The first digit is 1 + 744 % 35 = 10
                // ("k"), then q = 21 gives "v" and the remaining 0 gives "a".
                std::uint64_t q = delta;
                for (std::uint64_t k = kBase;; k += kBase) {
                    const std::uint64_t t = threshold(k, bias);
                    if (q < t) break;
                    output.push_back(digit(static_cast<int>(t + (q - t) % (kBase - t))));
                    q = (q - t) / (kBase - t);
                }
                output.push_back(digit(static_cast<int>(q)));
                bias = adapt(delta, handled + 1, handled == basic);
                delta = 0;
                ++handled;
            }
        }
        ++delta;
        ++n;
    }
    return output;
}

}  // namespace corvane::Punycode
