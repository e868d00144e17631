#include "MIME/EncodedWord.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <memory>
#include <optional>
#include <vector>

#include "MIME/Base64Lenient.h"
#include "MIME/Charset.h"
#include "MIME/QuotedPrintable.h"

namespace corvane::EncodedWord {
namespace {

// Finds the next position at or after a start that satisfies a predicate. Word starts only move
// forward while a value is scanned, so each finder remembers its last answer and no byte is
// looked at twice: a header full of broken "=?" openings stays linear.
template <typename Predicate>
class ForwardFinder {
public:
    ForwardFinder(std::string_view text, Predicate predicate, std::size_t& steps)
        : text_(text), predicate_(predicate), steps_(steps) {}

    // The first position >= from (never less than an earlier query's from) that matches, or the
    // text's size.
    std::size_t next(std::size_t from) {
        if (valid_ && from >= searchedFrom_ && from <= found_) return found_;
        valid_ = true;
        searchedFrom_ = from;
        found_ = from;
        while (found_ < text_.size() && !predicate_(text_, found_)) ++found_;
        steps_ += found_ - from;
        return found_;
    }

private:
    std::string_view text_;
    Predicate predicate_;
    std::size_t& steps_;
    bool valid_ = false;
    std::size_t searchedFrom_ = 0;
    std::size_t found_ = 0;
};

// The predicates are types of their own so that the byte loops inline them.
struct IsClose {
    bool operator()(std::string_view t, std::size_t i) const {
        return t[i] == '?' && i + 1 < t.size() && t[i + 1] == '=';
    }
};
struct IsNonAscii {
    bool operator()(std::string_view t, std::size_t i) const { return static_cast<unsigned char>(t[i]) >= 0x80; }
};
struct IsSpace {
    bool operator()(std::string_view t, std::size_t i) const { return t[i] == ' '; }
};

struct Word {
    std::string charset;  // normalised
    std::string bytes;
    std::size_t end;  // just after "?="
};

struct Scanner {
    std::string_view text;
    // Bytes looked at, for tests that check the work stays linear.
    std::size_t steps = 0;
    ForwardFinder<IsClose> close{text, IsClose{}, steps};
    ForwardFinder<IsNonAscii> nonAscii{text, IsNonAscii{}, steps};
    ForwardFinder<IsSpace> space{text, IsSpace{}, steps};

    // An encoded word "=?charset?X?text?=" starting at `start` (where "=?" stands), or nullopt.
    // Works on bytes: every delimiter is ASCII, and a non-ASCII scalar is any byte >= 0x80.
    std::optional<Word> parseWord(std::size_t start) {
        const std::size_t n = text.size();
        std::size_t q = start + 2;
        while (true) {
            if (q >= n) return std::nullopt;
            const char c = text[q];
            if (c == '?') break;
            if (c == ' ' || c == '\t') return std::nullopt;
            ++q;
            ++steps;
        }
        if (q + 2 >= n || text[q + 2] != '?') return std::nullopt;
        const char letter = text[q + 1];
        const bool isB = letter == 'B' || letter == 'b';
        const bool isQ = letter == 'Q' || letter == 'q';
        if (!isB && !isQ) return std::nullopt;
        if (q == start + 2) return std::nullopt;  // empty charset

        const std::size_t textStart = q + 3;
        const std::size_t closeAt = close.next(textStart);
        if (closeAt >= n) return std::nullopt;
        if (nonAscii.next(textStart) < closeAt) return std::nullopt;
        if (isQ && space.next(textStart) < closeAt) return std::nullopt;

        const std::string_view encoded = text.substr(textStart, closeAt - textStart);
        return Word{Charset::normalize(text.substr(start + 2, q - start - 2)),
                    isB ? Base64Lenient::decode(encoded) : QuotedPrintable::decode(encoded, true),
                    closeAt + 2};
    }
};

bool isFoldingWhiteSpace(std::string_view text) {
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

}  // namespace

bool needsEncoding(std::string_view text) {
    // Scalars below U+0020 or above U+007E: in UTF-8, control bytes, DEL or any non-ASCII byte.
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E) return true;
    }
    return false;
}

std::string decode(std::string_view value, std::size_t* steps) {
    if (value.find("=?") == std::string_view::npos) {
        if (steps) *steps = value.size();
        return std::string(value);
    }

    // Words are decoded when the text after them is known: a word followed only by white space
    // and another word in the same charset is joined with it first (RFC 2047 section 6.2).
    Scanner scanner{value};
    std::string out;
    out.reserve(value.size());
    std::string pending;  // plain text since the last word
    std::string wordBytes;
    std::string wordCharset;
    bool haveWord = false;
    const auto flushWord = [&] {
        if (haveWord) out += Charset::decode(wordBytes, wordCharset);
        haveWord = false;
    };
    const std::size_t n = value.size();
    std::size_t i = 0;
    while (i < n) {
        if (value[i] != '=' || i + 1 >= n || value[i + 1] != '?') {
            std::size_t next = value.find('=', i + 1);
            if (next == std::string_view::npos) next = n;
            scanner.steps += next - i;
            pending.append(value.substr(i, next - i));
            i = next;
            continue;
        }
        auto word = scanner.parseWord(i);
        if (!word) {
            pending.push_back('=');
            ++i;
            ++scanner.steps;
            continue;
        }
        if (!pending.empty()) {
            // White space between two encoded words is not part of the text.
            if (!haveWord || !isFoldingWhiteSpace(pending)) {
                flushWord();
                out += pending;
            }
            pending.clear();
        }
        if (haveWord && wordCharset == word->charset) {
            // Same-charset neighbours are joined so a character split across them decodes whole.
            wordBytes += word->bytes;
        } else {
            flushWord();
            wordBytes = std::move(word->bytes);
            wordCharset = std::move(word->charset);
            haveWord = true;
        }
        i = word->end;
    }
    flushWord();
    out += pending;
    if (steps) *steps = scanner.steps;
    return out;
}

std::string encodeIfNeeded(std::string_view value) {
    if (!needsEncoding(value)) return std::string(value);

    constexpr std::size_t kMaxChunk = 45;  // 60 base64 characters, a 72-character word
    std::vector<std::string_view> chunks;
    std::size_t chunkStart = 0;
    auto addCharacter = [&](std::size_t start, std::size_t end) {
        if (end - chunkStart > kMaxChunk && start > chunkStart) {
            chunks.push_back(value.substr(chunkStart, start - chunkStart));
            chunkStart = start;
        }
    };

    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, value.data(), static_cast<int64_t>(value.size()), &status);
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status) && characters) {
        characters->setText(ut, status);
        int32_t start = characters->first();
        for (int32_t end = characters->next(); end != icu::BreakIterator::DONE; end = characters->next()) {
            addCharacter(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
            start = end;
        }
    } else {
        // Without ICU's break data, scalars are the best available unit.
        for (std::size_t k = 0; k < value.size();) {
            std::size_t end = k + 1;
            while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) ++end;
            addCharacter(k, end);
            k = end;
        }
    }
    utext_close(ut);
    if (chunkStart < value.size()) chunks.push_back(value.substr(chunkStart));

    std::string out;
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        if (k != 0) out += "\r\n ";
        out += "=?UTF-8?B?";
        out += Base64Lenient::encode(chunks[k]);
        out += "?=";
    }
    return out;
}

}  // namespace corvane::EncodedWord
