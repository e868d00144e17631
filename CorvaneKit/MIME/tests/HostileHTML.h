#pragma once
// HTML shapes that made an earlier sanitiser quadratic, at about `big` bytes each: the sanitiser
// test checks what comes out of them, bench_mime_hostile times them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::testing {

inline std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

inline std::vector<std::string> hostileHTML(std::size_t big) {
    return {
        repeated("<1", big / 2),
        repeated("</1", big / 3),
        repeated("<a", big / 2),
        "<a " + repeated("x", big),
        "<a " + repeated("=", big),
        "<a " + repeated("b ", big / 2),
        "<a title=\"" + repeated("x", big),
        repeated("<!--", big / 4),
        repeated("<!", big / 2),
        repeated("<script>", big / 8),
        "<style>" + repeated("</styl", big / 6),
        repeated("<div><p><span>", big / 14),
        "<a href=\"" + repeated("&#", big / 2) + "\">",
        "<p style=\"" + repeated("\\65 url(", big / 8) + "\">",
        "<p style=\"" + repeated("/*", big / 2) + "\">",
        "<img srcset=\"" + repeated("x 1x,", big / 5) + "\">",
        repeated("x", big),
    };
}

}  // namespace corvane::testing
