#include "Codes/MailCharacters.h"

#include <algorithm>

#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane {

MailCharacters::MailCharacters(std::string_view text) : text_(text) {
    offsets_.reserve(text.size() + 1);
    firsts_.reserve(text.size());
    if (text::isASCII(text)) {
        // Every byte is a character, except that CR LF is one.
        for (std::size_t i = 0; i < text.size(); ++i) {
            firsts_.push_back(static_cast<unsigned char>(text[i]));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            offsets_.push_back(static_cast<std::uint32_t>(i + 1));
        }
        return;
    }
    std::size_t end = 0;
    forEachCharacter(std::string_view(text_), [&](std::string_view character) {
        std::size_t pos = 0;
        firsts_.push_back(text::nextScalar(character, pos));
        end += character.size();
        offsets_.push_back(static_cast<std::uint32_t>(end));
    });
}

std::string leadingCharacters(std::string_view text, std::size_t n) {
    // A text of no more bytes than the limit has no more characters either.
    if (text.size() <= n) return std::string(text);
    return text::characterPrefix(text, n);
}

std::string_view MailCharacters::slice(std::size_t start, std::size_t end) const {
    end = std::min(end, size());
    start = std::min(start, end);
    return std::string_view(text_).substr(offsets_[start], offsets_[end] - offsets_[start]);
}

std::size_t MailCharacters::positionOfOffset(std::size_t byteOffset) const {
    const auto it = std::lower_bound(offsets_.begin(), offsets_.end(), byteOffset);
    if (it == offsets_.end() || *it != byteOffset) return npos;
    return static_cast<std::size_t>(it - offsets_.begin());
}

}  // namespace corvane
