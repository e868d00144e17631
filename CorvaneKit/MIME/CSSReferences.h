#pragma once
// The addresses CSS text loads, found as a browser's CSS tokenizer finds them, for the CSS places
// of URLPlace: url() (the function name in any letter case and spelled with escapes, "u\72l(";
// the address quoted or not, its escapes resolved), the strings of image-set() and
// -webkit-image-set(), and @import with its whole rule. Comments and strings are skipped, so a
// "url(" inside them is no reference; a reference a browser would drop (a bad string, a quote or
// a control in an unquoted address) is not reported. Also the {...} blocks, so that a reference
// can be read with the declarations around it. Linear in the text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct URLPlace;

struct CSSReferences {
    // One address the CSS loads.
    struct Reference {
        // Byte offsets of the reference: from the first byte of url's name through its ")" (or
        // the end of the text when it is never closed, which a browser still loads), or a
        // string from its opening through its closing quote.
        std::size_t begin = 0;
        std::size_t end = 0;
        // The address with escapes resolved and without its quotes and surrounding white space.
        std::string address;
        // The CSS place that loads it: url, image-set, -webkit-image-set or import.
        const URLPlace* place = nullptr;
        // The innermost block it stands in (an index into blocks), none at the top level.
        std::optional<std::size_t> block;

        friend bool operator==(const Reference&, const Reference&) = default;
    };
    // A {...} block: its "{", its "}" (the end of the text when it is never closed) and the
    // block it stands in.
    struct Block {
        std::size_t open = 0;
        std::size_t close = 0;
        std::optional<std::size_t> parent;
        // The blocks directly inside it, in order.
        std::vector<std::size_t> children;
    };
    // An at-rule of a place the sanitiser removes (@import): from its "@" through its ";", its
    // block, or up to the "}" of the block around it or the end of the text.
    struct Rule {
        std::size_t begin = 0;
        std::size_t end = 0;
        const URLPlace* place = nullptr;
    };

    std::vector<Reference> references;
    std::vector<Block> blocks;
    std::vector<Rule> removedRules;

    static CSSReferences find(std::string_view css);

    // The text of a block outside the blocks inside it, without its braces.
    std::string ownText(std::string_view css, std::size_t block) const;
};

}  // namespace corvane
