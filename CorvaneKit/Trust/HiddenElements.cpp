#include "Trust/HiddenElements.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "Trust/ScanWork.h"

namespace corvane::PrivacyShield {
namespace {

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that hold nothing (and the raw-text ones, whose text the scan passes over).
constexpr std::array<std::string_view, 23> kVoid = {
    "area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "img", "image", "input",
    "keygen", "link", "meta", "param", "source", "track", "wbr", "style", "script", "textarea", "title"};

// The elements whose end tags other end tags never close across.
constexpr std::array<std::string_view, 82> kSpecial = {
    "address", "applet", "area", "article", "aside", "base", "basefont", "bgsound", "blockquote", "body",
    "br", "button", "caption", "center", "col", "colgroup", "dd", "details", "dir", "div", "dl", "dt",
    "embed", "fieldset", "figcaption", "figure", "footer", "form", "frame", "frameset", "h1", "h2", "h3",
    "h4", "h5", "h6", "head", "header", "hgroup", "hr", "html", "iframe", "img", "input", "keygen", "li",
    "link", "listing", "main", "marquee", "menu", "meta", "nav", "noembed", "noframes", "noscript",
    "object", "ol", "p", "param", "plaintext", "pre", "script", "search", "section", "select", "source",
    "style", "summary", "table", "tbody", "td", "template", "textarea", "tfoot", "th", "thead", "title",
    "tr", "track", "ul", "wbr"};

// What bounds a search for an open element "in scope".
constexpr std::array<std::string_view, 9> kScope = {"applet", "caption", "html",     "table",   "td",
                                                    "th",     "marquee", "object",   "template"};
constexpr std::array<std::string_view, 3> kTableScope = {"html", "table", "template"};

// Start tags that end an open paragraph.
constexpr std::array<std::string_view, 40> kClosesParagraph = {
    "address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div", "dl",
    "fieldset", "figcaption", "figure", "footer", "header", "hgroup", "main", "menu", "nav", "ol", "p",
    "search", "section", "summary", "ul", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "listing", "form",
    "li", "dd", "dt", "plaintext", "table", "hr"};

// The formatting elements a browser carries across blocks.
constexpr std::array<std::string_view, 14> kFormatting = {"a",      "b",     "big",    "code", "em", "font", "i",
                                                         "nobr",   "s",     "small",  "strike", "strong", "tt", "u"};

constexpr std::array<std::string_view, 6> kHeadings = {"h1", "h2", "h3", "h4", "h5", "h6"};
constexpr std::array<std::string_view, 5> kTableContext = {"table", "tbody", "thead", "tfoot", "tr"};
// What stays in a table rather than standing before it.
constexpr std::array<std::string_view, 14> kTableContent = {
    "caption", "colgroup", "col", "tbody", "thead", "tfoot", "tr", "td", "th", "table", "style", "script",
    "template", "form"};

}  // namespace

std::optional<std::size_t> HiddenElements::inScope(std::initializer_list<std::string_view> names,
                                                   std::size_t Frame::*bound) const {
    if (frames_.empty()) return std::nullopt;
    std::optional<std::size_t> topmost;
    for (const std::string_view name : names) {
        const auto found = open_.find(std::string(name));
        if (found == open_.end() || found->second.empty()) continue;
        topmost = std::max(topmost.value_or(0), found->second.back());
    }
    if (!topmost || *topmost + 1 < frames_.back().*bound) return std::nullopt;
    return topmost;
}

void HiddenElements::popThrough(std::size_t index) {
    while (frames_.size() > index || (!frames_.empty() && frames_.back().closed)) {
        ScanWork::add(1);
        if (!frames_.back().closed) open_[frames_.back().name].pop_back();
        frames_.pop_back();
    }
}

void HiddenElements::push(Frame frame) {
    const std::size_t at = frames_.size() + 1;
    const Frame* below = frames_.empty() ? nullptr : &frames_.back();
    const auto mark = [&](bool here, std::size_t Frame::*bound) { frame.*bound = here ? at : below ? below->*bound : 0; };
    const std::string_view name = frame.name;
    const bool special = isOneOf(name, kSpecial);
    const bool scope = isOneOf(name, kScope);
    mark(special, &Frame::special);
    mark(special && name != "address" && name != "div" && name != "p", &Frame::listSpecial);
    mark(scope, &Frame::scope);
    mark(scope || name == "button", &Frame::buttonScope);
    mark(scope || name == "ol" || name == "ul", &Frame::listScope);
    mark(isOneOf(name, kTableScope), &Frame::tableScope);
    open_[frame.name].push_back(frames_.size());
    frames_.push_back(std::move(frame));
}

bool HiddenElements::start(std::string_view name, Own own) {
    ScanWork::add(1);
    if (name == "html" || name == "body") {
        rootHidden_ = rootHidden_ || own.hides;
        if (own.visibilityHidden) rootVisibilityHidden_ = *own.visibilityHidden;
        return rootHidden_ || rootVisibilityHidden_;
    }
    if (name == "head") return true;

    // What this start tag ends first.
    if (isOneOf(name, kClosesParagraph))
        if (const auto paragraph = inScope({"p"}, &Frame::buttonScope)) popThrough(*paragraph);
    if (name == "li") {
        if (const auto item = inScope({"li"}, &Frame::listSpecial)) popThrough(*item);
    } else if (name == "dd" || name == "dt") {
        if (const auto item = inScope({"dd", "dt"}, &Frame::listSpecial)) popThrough(*item);
    } else if (isOneOf(name, kHeadings) && !frames_.empty() && isOneOf(std::string_view(frames_.back().name), kHeadings)) {
        popThrough(frames_.size() - 1);
    } else if (name == "td" || name == "th" || name == "tr" || name == "tbody" || name == "thead" || name == "tfoot") {
        if (const auto cell = inScope({"td", "th"}, &Frame::tableScope)) popThrough(*cell);
        if (name != "td" && name != "th")
            if (const auto row = inScope({"tr"}, &Frame::tableScope)) popThrough(*row);
        if (name == "tbody" || name == "thead" || name == "tfoot")
            if (const auto section = inScope({"tbody", "thead", "tfoot"}, &Frame::tableScope)) popThrough(*section);
    }

    // The element's parent: the element open around it, or, for content written straight into a
    // table, the element the table stands in.
    bool hidden = rootHidden_;
    bool visibilityHidden = rootVisibilityHidden_;
    if (!frames_.empty()) {
        const Frame* parent = &frames_.back();
        if (isOneOf(std::string_view(parent->name), kTableContext) && !isOneOf(name, kTableContent)) {
            const std::size_t table = open_["table"].empty() ? 0 : open_["table"].back();
            parent = table == 0 ? nullptr : &frames_[table - 1];
        }
        if (parent != nullptr) {
            hidden = parent->hidden;
            visibilityHidden = parent->visibilityHidden;
        }
    }
    hidden = hidden || own.hides;
    visibilityHidden = own.visibilityHidden.value_or(visibilityHidden);
    if (!isOneOf(name, kVoid)) push({std::string(name), hidden, visibilityHidden});
    return hidden || visibilityHidden;
}

void HiddenElements::end(std::string_view name) {
    ScanWork::add(1);
    if (name == "html" || name == "body" || name == "head" || name == "br") return;
    std::optional<std::size_t> open;
    if (name == "p") {
        open = inScope({"p"}, &Frame::buttonScope);
    } else if (name == "li") {
        open = inScope({"li"}, &Frame::listScope);
    } else if (name == "td" || name == "th" || name == "tr" || name == "tbody" || name == "thead" ||
               name == "tfoot" || name == "table" || name == "caption") {
        open = inScope({name}, &Frame::tableScope);
    } else if (isOneOf(name, kHeadings)) {
        open = inScope({"h1", "h2", "h3", "h4", "h5", "h6"}, &Frame::scope);
    } else if (isOneOf(name, kSpecial)) {
        open = inScope({name}, &Frame::scope);
    } else {
        // Any other element closes unless an element of the special kinds stands open inside it;
        // a formatting element then leaves the open elements, and the block keeps a copy of it
        // around what it holds.
        open = inScope({name}, &Frame::special);
        if (!open && isOneOf(name, kFormatting)) {
            auto& named = open_[std::string(name)];
            if (!named.empty() && named.back() + 1 >= frames_.back().scope) {
                frames_[named.back()].closed = true;
                named.pop_back();
            }
        }
    }
    if (open) popThrough(*open);
}

}  // namespace corvane::PrivacyShield
