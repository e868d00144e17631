#pragma once
// The url() references of CSS text, found as a browser's CSS tokenizer finds them: the function
// name in any letter case and spelled with escapes ("u\72l("), the address quoted or not, with
// its escapes resolved; comments and strings skipped, so "url(" inside them is no reference. A
// reference a browser would drop (a bad string, a quote or a control in an unquoted address) is
// not reported. Every url() loads something: an image, a font or a style sheet.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct CSSURL {
    // Byte offsets in the CSS of the reference, from the first byte of its name through its ")"
    // (or the end of the text when it is never closed, which a browser still loads).
    std::size_t begin = 0;
    std::size_t end = 0;
    // The address with escapes resolved and without its quotes and surrounding white space.
    std::string address;

    // Every reference in the text, in order.
    static std::vector<CSSURL> find(std::string_view css);

    friend bool operator==(const CSSURL&, const CSSURL&) = default;
};

}  // namespace corvane
