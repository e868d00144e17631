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
}  // namespace detail

// Calls f(std::string_view character) for each character of text, in order; each character is a
// view into text. Linear in the length of the text; ill-formed bytes count as one character each.
template <class F>
void forEachCharacter(std::string_view text, F&& f) {
    detail::walkCharacters(
        text, [](void* context, std::string_view c) { (*static_cast<std::remove_reference_t<F>*>(context))(c); },
        &f);
}

}  // namespace corvane
