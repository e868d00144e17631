#include "MIME/URLPlace.h"

#include <array>

namespace corvane {
namespace {

using Markup = URLPlace::Markup;
using Form = URLPlace::Form;
using Handling = URLPlace::Handling;
using Box = URLPlace::Box;
using Condition = URLPlace::Condition;

constexpr Handling kJudged = Handling::shieldJudges;
constexpr Handling kRemoved = Handling::sanitizerRemovesElement;
constexpr Handling kFollowed = Handling::followedOnActivation;

constexpr URLPlace html(std::string_view element, std::string_view name, Form form, Handling handling,
                        Box box = Box::none, Condition condition = Condition::always) {
    return {Markup::html, element, name, form, handling, box, condition};
}
constexpr URLPlace svg(std::string_view element, std::string_view name, Form form = Form::url) {
    return {Markup::svg, element, name, form, kRemoved};
}
constexpr URLPlace css(std::string_view name, Form form, Handling handling) {
    return {Markup::css, {}, name, form, handling};
}

constexpr std::array kPlaces{
    // Images and media, drawn or played in a box: the shield judges what they load.
    html("img", "src", Form::url, kJudged, Box::own),
    html("img", "srcset", Form::srcset, kJudged, Box::own),
    html("img", "lowsrc", Form::url, kJudged, Box::own),
    html("img", "dynsrc", Form::url, kJudged, Box::own),
    html("source", "srcset", Form::srcset, kJudged, Box::pictureImage),
    html("source", "src", Form::url, kJudged, Box::mediaElement),
    html("input", "src", Form::url, kJudged, Box::own, Condition::typeImage),
    html("video", "poster", Form::url, kJudged, Box::own),
    html("video", "src", Form::url, kJudged, Box::own),
    html("audio", "src", Form::url, kJudged, Box::own),
    html("track", "src", Form::url, kJudged, Box::mediaElement),
    html("body", "background", Form::url, kJudged, Box::own),
    html("table", "background", Form::url, kJudged, Box::own),
    html("thead", "background", Form::url, kJudged, Box::own),
    html("tbody", "background", Form::url, kJudged, Box::own),
    html("tfoot", "background", Form::url, kJudged, Box::own),
    html("tr", "background", Form::url, kJudged, Box::own),
    html("td", "background", Form::url, kJudged, Box::own),
    html("th", "background", Form::url, kJudged, Box::own),
    html("*", "style", Form::css, kJudged, Box::own),
    html("style", "", Form::css, kJudged, Box::cssRule),

    // Scripts, frames, plug-ins, style sheets, refreshes and the document's base: the sanitiser
    // drops the element.
    html("script", "src", Form::url, kRemoved),
    html("iframe", "src", Form::url, kRemoved),
    html("iframe", "srcdoc", Form::markup, kRemoved),
    html("iframe", "longdesc", Form::url, kRemoved),
    html("frame", "src", Form::url, kRemoved),
    html("frame", "longdesc", Form::url, kRemoved),
    html("object", "data", Form::url, kRemoved),
    html("object", "codebase", Form::url, kRemoved),
    html("object", "classid", Form::url, kRemoved),
    html("object", "archive", Form::url, kRemoved),
    html("object", "usemap", Form::url, kRemoved),
    html("embed", "src", Form::url, kRemoved),
    html("applet", "code", Form::url, kRemoved),
    html("applet", "codebase", Form::url, kRemoved),
    html("applet", "archive", Form::url, kRemoved),
    html("applet", "object", Form::url, kRemoved),
    html("link", "href", Form::url, kRemoved),
    html("link", "imagesrcset", Form::srcset, kRemoved),
    // With http-equiv="refresh".
    html("meta", "content", Form::refresh, kRemoved),
    html("base", "href", Form::url, kRemoved),

    // Reports sent when a link is followed, and what a page fetches for itself: the sanitiser
    // drops the attribute.
    html("a", "ping", Form::url, Handling::sanitizerRemovesAttribute),
    html("area", "ping", Form::url, Handling::sanitizerRemovesAttribute),
    html("a", "attributionsrc", Form::url, Handling::sanitizerRemovesAttribute),
    html("img", "attributionsrc", Form::url, Handling::sanitizerRemovesAttribute),
    // A cache manifest the browser fetches as the page opens.
    html("html", "manifest", Form::url, Handling::sanitizerRemovesAttribute),

    // Addresses followed only when the person acts (links, forms, citations, image maps).
    html("a", "href", Form::url, kFollowed),
    html("area", "href", Form::url, kFollowed),
    html("form", "action", Form::url, kFollowed),
    html("button", "formaction", Form::url, kFollowed),
    html("input", "formaction", Form::url, kFollowed),
    html("blockquote", "cite", Form::url, kFollowed),
    html("q", "cite", Form::url, kFollowed),
    html("del", "cite", Form::url, kFollowed),
    html("ins", "cite", Form::url, kFollowed),
    html("img", "longdesc", Form::url, kFollowed),
    html("img", "usemap", Form::url, kFollowed),
    html("input", "usemap", Form::url, kFollowed),

    // SVG: images, reused elements, filter images, scripts, links, patterns, gradients, paths and
    // cursors of other documents, and the url()s of its styles and paint. The sanitiser drops the
    // svg element with all of it.
    svg("image", "href"),
    svg("image", "xlink:href"),
    svg("use", "href"),
    svg("use", "xlink:href"),
    svg("feimage", "href"),
    svg("feimage", "xlink:href"),
    svg("script", "href"),
    svg("script", "xlink:href"),
    svg("*", "href"),
    svg("*", "xlink:href"),
    svg("*", "style", Form::css),
    svg("style", "", Form::css),
    svg("*", "fill", Form::css),
    svg("*", "stroke", Form::css),
    svg("*", "filter", Form::css),
    svg("*", "clip-path", Form::css),
    svg("*", "mask", Form::css),
    svg("*", "marker-start", Form::css),
    svg("*", "marker-mid", Form::css),
    svg("*", "marker-end", Form::css),
    svg("*", "cursor", Form::css),

    // MathML: glyph images and links on any of its elements, dropped with the math element.
    URLPlace{Markup::mathml, "mglyph", "src", Form::url, kRemoved},
    URLPlace{Markup::mathml, "*", "href", Form::url, kRemoved},

    // CSS, wherever CSS stands.
    css("url", Form::cssURL, kJudged),
    css("image-set", Form::cssImageSet, kJudged),
    css("-webkit-image-set", Form::cssImageSet, kJudged),
    // A style sheet from elsewhere would load what nothing here has looked at: it goes, as a
    // link element does.
    css("import", Form::cssImport, Handling::sanitizerRemovesRule),
};

}  // namespace

std::span<const URLPlace> URLPlace::all() { return kPlaces; }

}  // namespace corvane
