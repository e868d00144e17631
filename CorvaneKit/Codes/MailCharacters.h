#pragma once
// A text seen as user-perceived characters: the code and link tests count positions in
// characters, and this keeps the text in one string with the byte offset of every character, so
// a character, a range of characters or the first scalar of one is found without copying.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class MailCharacters {
public:
    MailCharacters() = default;
    explicit MailCharacters(std::string_view text);

    std::size_t size() const { return offsets_.size() - 1; }
    bool empty() const { return size() == 0; }
    const std::string& text() const { return text_; }

    // The character at a position (no bounds check beyond the callers' own).
    std::string_view operator[](std::size_t i) const {
        return std::string_view(text_).substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
    }
    // The characters from start up to end, as text; positions are clamped to the text.
    std::string_view slice(std::size_t start, std::size_t end) const;
    // The first scalar of a character; a space for a position outside the text.
    char32_t first(std::size_t i) const { return i < size() ? firsts_[i] : U' '; }
    // Whether the character at i is exactly this one-byte text.
    bool is(std::size_t i, char c) const {
        return i < size() && offsets_[i + 1] - offsets_[i] == 1 && text_[offsets_[i]] == c;
    }
    // Whether the character at i ends a line: a line feed, or CR LF, which is one character.
    bool isLineFeed(std::size_t i) const { return is(i, '\n') || (i < size() && (*this)[i] == "\r\n"); }
    // The byte offset of a character; offset(size()) is the text's length.
    std::size_t offset(std::size_t i) const { return offsets_[i]; }
    // The character position that starts at a byte offset, or npos when none does.
    std::size_t positionOfOffset(std::size_t byteOffset) const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    std::string text_;
    std::vector<std::uint32_t> offsets_{0};
    std::vector<char32_t> firsts_;
};

// The first n characters of a text.
std::string leadingCharacters(std::string_view text, std::size_t n);

}  // namespace corvane
