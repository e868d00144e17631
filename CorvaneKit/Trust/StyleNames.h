#pragma once
// What a message's style sheets say about the elements their selectors pick by class or id
// (".name" and "#name", as one set of names): which names a rule hides or draws at a pixel for
// certain, and what each rule's selectors pick. Certain means a rule of the sheet's top level
// whose selector is that one name alone, for a name no other rule may show again (one under a
// condition such as @media, or one that sets a display or visibility of its own). Selectors are
// read as a browser reads them: the compound after the last combinator is what a rule styles;
// comments and the "<!--" and "-->" that may wrap a sheet are no part of them. Linear in the text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace corvane {

struct CSSReferences;

namespace PrivacyShield {

class StyleNames {
public:
    // The names each selector of a rule's list styles with its last compound; nothing when one of
    // its selectors names no class or id there (then any element may be styled).
    struct Subject {
        std::vector<std::vector<std::string>> selectors;
        // A pseudo-element (::before, ::marker, ...) is styled, not the element's own box.
        bool pseudoElement = false;
    };

    // Takes in one style sheet's rules.
    void add(std::string_view css, const CSSReferences& found);

    // The rule of each block: its selectors' subject, or nothing for an at-rule's block or a
    // selector that picks no name.
    static std::vector<std::optional<Subject>> subjects(std::string_view css, const CSSReferences& found);

    // An element of this name draws nothing, or nothing of what it holds.
    bool hides(std::string_view name) const { return hidden_.contains(std::string(name)) && !shown(name); }
    // An element of this name has a hidden visibility.
    bool hidesVisibility(std::string_view name) const {
        return invisible_.contains(std::string(name)) && !shown(name);
    }
    // An element of this name is drawn at a pixel or hidden (its own box only).
    bool pixel(std::string_view name) const { return pixel_.contains(std::string(name)) && !shown(name); }
    // Some rule may show an element of this name however else it is hidden.
    bool shown(std::string_view name) const { return shown_.contains(std::string(name)); }
    bool empty() const { return hidden_.empty() && invisible_.empty() && pixel_.empty() && shown_.empty(); }

private:
    std::unordered_set<std::string> hidden_;
    std::unordered_set<std::string> invisible_;
    std::unordered_set<std::string> pixel_;
    std::unordered_set<std::string> shown_;
};

// A style (lower-cased, without white space) that draws its element at a pixel or hides it.
bool isHiddenStyle(std::string_view style);
// What such a style does to what its element holds: hides it all (display none, no opacity), and
// the visibility it gives (hidden, visible, or nothing: the inherited one).
struct ContentHiding {
    bool hides = false;
    std::optional<bool> visibilityHidden;
};
ContentHiding contentHiding(std::string_view style);
// Declarations as written, read the way isHiddenStyle reads them.
std::string compactStyle(std::string_view declarations);

}  // namespace PrivacyShield
}  // namespace corvane
