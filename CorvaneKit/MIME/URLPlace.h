#pragma once
// Every place in message HTML whose value makes a browser load something or go somewhere: the
// URL attributes of HTML, SVG and MathML elements, the style attribute and the style element, and
// the CSS forms inside them. The sanitiser (which attributes hold addresses, which CSS rules go)
// and the privacy shield (what loads an image, a sound or a track, and in whose box) read this one
// table, so that a place one of them knows is never one the other overlooks.
#include <span>
#include <string_view>

namespace corvane {

struct URLPlace {
    // The markup the place belongs to.
    enum class Markup {
        html,
        svg,     // inside an svg element
        mathml,  // inside a math element
        css,     // a CSS function or at-rule, in a style attribute or a style element
    };
    // How the value holds its addresses.
    enum class Form {
        url,          // one address
        srcset,       // image candidates: addresses with descriptors, separated by commas
        css,          // CSS text, whose functions and rules below load
        markup,       // a whole document (srcdoc), which loads in its turn
        refresh,      // "seconds; url=address"
        cssURL,       // url(address), the address quoted or not
        cssImageSet,  // image-set("address" 1x, url(address) 2x): its strings are addresses too
        cssImport,    // @import "address" or @import url(address): a whole style sheet
    };
    // What deals with the place in a message that is shown.
    enum class Handling {
        sanitizerRemovesElement,    // the element goes (with its content, or with its svg or math)
        sanitizerRemovesAttribute,  // the attribute goes
        sanitizerRemovesRule,       // the CSS rule goes
        shieldJudges,               // it loads; the shield takes out a pixel or a known tracker
        followedOnActivation,       // it loads nothing by itself; scripting schemes become "#"
    };
    // Whose box shows what a judged place loads, which tells whether it is a pixel.
    enum class Box {
        none,          // not judged
        own,           // the element's own width, height and style
        pictureImage,  // the img of the picture that the source stands in
        mediaElement,  // the video or audio that the source or track stands in
        cssRule,       // the declarations of the CSS rule around it (in a style element)
    };
    // When the place loads at all.
    enum class Condition {
        always,
        typeImage,  // the element's type attribute is "image" (an image input)
    };

    Markup markup;
    // Lower-case; "*" for any element; empty for a CSS function or at-rule.
    std::string_view element;
    // The attribute (lower-case), "" for the element's text; for CSS, the function's or the
    // at-rule's name (lower-case, without "(" or "@").
    std::string_view name;
    Form form;
    Handling handling;
    Box box = Box::none;
    Condition condition = Condition::always;

    static std::span<const URLPlace> all();
};

}  // namespace corvane
