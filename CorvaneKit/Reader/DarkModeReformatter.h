#pragma once
// The neutral variant of a simple HTML message for a dark page: every colour the sender set on
// text, backgrounds and borders taken out of the tags, so that the page's own colours apply.
// Adds no style sheet and no markup of its own.
#include <array>
#include <string>
#include <string_view>

namespace corvane::DarkModeReformatter {

// Attributes left out of rewritten tags.
inline constexpr std::array<std::string_view, 6> colorAttributes{"color", "bgcolor", "text", "link", "vlink", "alink"};
// Style declarations left out of rewritten tags.
inline constexpr std::array<std::string_view, 4> colorProperties{"color", "background", "background-color",
                                                                 "border-color"};

// The HTML with colour attributes and colour declarations removed from its start tags. Tags
// without a style or colour attribute, text, end tags, comments and style element contents stay
// byte for byte; rewritten tags get lower-case names and double-quoted values. One pass; never
// fails.
std::string neutralize(std::string_view html);

}  // namespace corvane::DarkModeReformatter
