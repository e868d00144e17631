#pragma once
// Walking a UTF-8 text one user-perceived character (extended grapheme cluster) at a time, for
// the header grammars whose delimiters must not be split from a following combining mark.
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace corvane {

namespace detail {
using CharacterVisitor = void (*)(void* context, std::string_view character);
void walkCharacters(std::string_view text, CharacterVisitor visit, void* context);

// Whether every byte of text is a character of its own: ASCII holds no mark that joins a
// character, and only CR LF makes one of two bytes.
inline bool eachByteIsACharacter(std::string_view text) {
    unsigned char bits = 0;
    bool cr = false;
    for (const char c : text) {
        bits |= static_cast<unsigned char>(c);
        cr = cr || c == '\r';
    }
    return bits < 0x80 && !cr;
}
}  // namespace detail

// Calls f(std::string_view character) for each character of text, in order; each character is a
// view into text. Linear in the length of the text; ill-formed bytes count as one character each.
template <class F>
void forEachCharacter(std::string_view text, F&& f) {
    // Header values are nearly always such text; walked here, f's comparisons inline.
    if (detail::eachByteIsACharacter(text)) {
        for (std::size_t i = 0; i < text.size(); ++i) f(std::string_view(text.data() + i, 1));
        return;
    }
    detail::walkCharacters(
        text, [](void* context, std::string_view c) { (*static_cast<std::remove_reference_t<F>*>(context))(c); },
        &f);
}

}  // namespace corvane
