#pragma once
// The test every command builder makes before a text goes on the wire: a CR, LF or NUL inside a
// command would end it early and let the rest run as a command of its own.
#include <string_view>

namespace corvane {

inline bool holdsLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace corvane
