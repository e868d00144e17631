/*
 * Follows the open elements of a document as its tags go by and tells for each start tag whether
 * its element is hidden. start first pops what the tag implicitly ends, then combines the parent's
 * state with the element's own and pushes a frame; end finds the frame to close and pops through
 * it. frames_ is the stack, and known_ and unknown_ list by name the stack indices of the open
 * frames, so they must change together. Tags must come in document order.
 */
#include "Trust/HiddenElements.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "Trust/ScanWork.h"

namespace corvane::PrivacyShield {
namespace {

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
// Cells and captions are no bounds here, but a nested table is, so a row in an inner table never
// ends the row around it.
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
// With one of these innermost, loose content belongs outside the table; inside a cell it does not,
// so td and th are absent.
constexpr std::array<std::string_view, 5> kTableContext = {"table", "tbody", "thead", "tfoot", "tr"};
// What stays in a table rather than standing before it.
constexpr std::array<std::string_view, 14> kTableContent = {
    "caption", "colgroup", "col", "tbody", "thead", "tfoot", "tr", "td", "th", "table", "style", "script",
    "template", "form"};

// One bit for each question the walk asks of a name, so a single lookup answers them all.
enum NameFlag : std::uint16_t {
    kIsVoid = 1 << 0,
    kIsSpecial = 1 << 1,
    kIsScope = 1 << 2,
    kIsTableScope = 1 << 3,
    kEndsParagraph = 1 << 4,
    kIsFormatting = 1 << 5,
    kIsHeading = 1 << 6,
    kIsTableContext = 1 << 7,
    kIsTableContent = 1 << 8,
    kBoundsButtonScope = 1 << 9,
    kBoundsListScope = 1 << 10,
    kBoundsListItem = 1 << 11,  // special, but not address, div or p
};

// The names the lists above hold, each with its flags and a number of its own (from 1).
struct KnownNames {
    // The keys view string literals, which live as long as the program.
    std::unordered_map<std::string_view, std::uint16_t> ids;
    // Entry 0 belongs to the names in no list and carries no flags, so flagsOf needs no special
    // case for them.
    std::vector<std::uint16_t> flags{0};
};

const KnownNames& knownNames() {
    static const KnownNames known = [] {
        KnownNames table;
        const auto mark = [&](const auto& names, std::uint16_t flag) {
            for (const std::string_view name : names) {
                // The next free number is the size of flags. A name in several lists keeps its
                // first number and gathers flags: "h1" is special, ends a paragraph and is a
                // heading.
                auto [at, added] = table.ids.emplace(name, static_cast<std::uint16_t>(table.flags.size()));
                if (added) table.flags.push_back(0);
                table.flags[at->second] |= flag;
            }
        };
        mark(kVoid, kIsVoid);
        mark(kSpecial, kIsSpecial);
        mark(kScope, kIsScope);
        mark(kTableScope, kIsTableScope);
        mark(kClosesParagraph, kEndsParagraph);
        mark(kFormatting, kIsFormatting);
        mark(kHeadings, kIsHeading);
        mark(kTableContext, kIsTableContext);
        mark(kTableContent, kIsTableContent);
        mark(kScope, kBoundsButtonScope | kBoundsListScope);
        mark(std::array<std::string_view, 1>{"button"}, kBoundsButtonScope);
        mark(std::array<std::string_view, 2>{"ol", "ul"}, kBoundsListScope);
        // Must come after kSpecial is marked, since at() needs each name to have its number
        // already.
        for (const std::string_view name : kSpecial)
            if (name != "address" && name != "div" && name != "p") table.flags[table.ids.at(name)] |= kBoundsListItem;
        return table;
    }();
    return known;
}

// Names compare byte for byte, so they must come in lower case. 0 means the name is in none of the
// lists.
std::uint16_t knownId(std::string_view name) {
    const auto& ids = knownNames().ids;
    const auto found = ids.find(name);
    return found == ids.end() ? 0 : found->second;
}

std::uint16_t flagsOf(std::uint16_t id) { return knownNames().flags[id]; }

// The numbers of the names the walk asks about by name.
struct Ids {
    // Every name here must stand in a list above: a missing one would get 0 and then compare equal
    // to all unknown names.
    std::uint16_t p = knownId("p"), li = knownId("li"), dd = knownId("dd"), dt = knownId("dt"), td = knownId("td"),
                  th = knownId("th"), tr = knownId("tr"), tbody = knownId("tbody"), thead = knownId("thead"),
                  tfoot = knownId("tfoot"), table = knownId("table"), caption = knownId("caption");
    std::array<std::uint16_t, 6> headings = {knownId("h1"), knownId("h2"), knownId("h3"),
                                             knownId("h4"), knownId("h5"), knownId("h6")};
};

const Ids& ids() {
    static const Ids numbers;
    return numbers;
}

}  // namespace

// One index list for each number; slot 0 stays empty, because openOf sends unknown names to
// unknown_.
HiddenElements::HiddenElements() : known_(knownNames().flags.size()) {}

// Gives the stack indices of the open elements of one name, lowest first, so that back() is the
// innermost. Unknown names share id 0 and are told apart by their text.
std::vector<std::size_t>& HiddenElements::openOf(std::uint16_t id, std::string_view name) {
    if (id != 0) return known_[id];
    const auto found = unknown_.find(name);
    if (found != unknown_.end()) return found->second;
    return unknown_.emplace(std::string(name), std::vector<std::size_t>()).first->second;
}

// Finds the innermost open element of the given names, unless a bounding element stands above it.
// Bounds are stored as index + 1, with 0 for none. With p at 0 and button at 1 the button bound is
// 2, and 0 + 1 < 2 puts the paragraph out of scope. The test lets equality pass, so an element
// that is itself a bound, such as a table, is still found.
std::optional<std::size_t> HiddenElements::inScope(std::span<const std::uint16_t> names, std::size_t Frame::*bound) const {
    if (frames_.empty()) return std::nullopt;
    std::optional<std::size_t> topmost;
    for (const std::uint16_t id : names)
        if (!known_[id].empty()) topmost = std::max(topmost.value_or(0), known_[id].back());
    return topmost && *topmost + 1 >= frames_.back().*bound ? topmost : std::nullopt;
}

// The same test for one name that may be unknown; openOf may add a list for it, so this cannot be
// const.
std::optional<std::size_t> HiddenElements::inScope(std::uint16_t id, std::string_view name, std::size_t Frame::*bound) {
    if (frames_.empty()) return std::nullopt;
    const std::vector<std::size_t>& open = openOf(id, name);
    if (open.empty() || open.back() + 1 < frames_.back().*bound) return std::nullopt;
    return open.back();
}

// Removes the frame at index and all above it, then any closed frames this brings to the top. Such
// frames stayed only because blocks inside them were still open.
void HiddenElements::popThrough(std::size_t index) {
    while (frames_.size() > index || (!frames_.empty() && frames_.back().closed)) {
        ScanWork::add(1);
        Frame& top = frames_.back();
        // A closed frame left its name's list when it was closed; popping again would drop the
        // index of another element.
        if (!top.closed) openOf(top.id, top.name).pop_back();
        frames_.pop_back();
    }
}

// Gives the frame its bounds, either its own position or the one copied from the frame below, so
// that a scope test reads only the top frame.
void HiddenElements::push(Frame frame) {
    const std::size_t at = frames_.size() + 1;
    const Frame* below = frames_.empty() ? nullptr : &frames_.back();
    const std::uint16_t flags = flagsOf(frame.id);
    const auto mark = [&](std::uint16_t flag, std::size_t Frame::*bound) {
        frame.*bound = (flags & flag) != 0 ? at : below ? below->*bound : 0;
    };
    mark(kIsSpecial, &Frame::special);
    mark(kBoundsListItem, &Frame::listSpecial);
    mark(kIsScope, &Frame::scope);
    mark(kBoundsButtonScope, &Frame::buttonScope);
    mark(kBoundsListScope, &Frame::listScope);
    mark(kIsTableScope, &Frame::tableScope);
    // Both the index and the name are needed before the frame is moved onto the stack.
    openOf(frame.id, frame.name).push_back(frames_.size());
    frames_.push_back(std::move(frame));
}

bool HiddenElements::start(std::string_view name, Own own) {
    ScanWork::add(1);
    if (name == "html" || name == "body") {
        // The root elements get no frame; their state is the starting point for elements without a
        // parent frame. A repeated body tag can add hiding but not undo it, while its visibility
        // replaces the earlier one.
        rootHidden_ = rootHidden_ || own.hides;
        if (own.visibilityHidden) rootVisibilityHidden_ = *own.visibilityHidden;
        return rootHidden_ || rootVisibilityHidden_;
    }
    // The head counts as hidden but leaves no frame, so nothing after it inherits that.
    if (name == "head") return true;
    const std::uint16_t id = knownId(name);
    const std::uint16_t flags = flagsOf(id);
    const Ids& n = ids();

    // What this start tag ends first.
    if ((flags & kEndsParagraph) != 0)
        if (const auto paragraph = inScope(std::array{n.p}, &Frame::buttonScope)) popThrough(*paragraph);
    if (id == n.li) {
        // In <li><div><li> the first item ends, since a div does not bound this search; in
        // <li><ul><li> the ul does, and the outer item stays open.
        if (const auto item = inScope(std::array{n.li}, &Frame::listSpecial)) popThrough(*item);
    } else if (id == n.dd || id == n.dt) {
        if (const auto item = inScope(std::array{n.dd, n.dt}, &Frame::listSpecial)) popThrough(*item);
    } else if ((flags & kIsHeading) != 0 && !frames_.empty() && (flagsOf(frames_.back().id) & kIsHeading) != 0) {
        // Only a heading directly on top ends this way; one with another element open inside it
        // stays.
        popThrough(frames_.size() - 1);
    } else if (id == n.td || id == n.th || id == n.tr || id == n.tbody || id == n.thead || id == n.tfoot) {
        // Works from the inside out. With table, tbody, tr and td at 0 to 3, a new tbody pops the
        // cell, then the row, then the section, and leaves the table on top.
        if (const auto cell = inScope(std::array{n.td, n.th}, &Frame::tableScope)) popThrough(*cell);
        if (id != n.td && id != n.th)
            if (const auto row = inScope(std::array{n.tr}, &Frame::tableScope)) popThrough(*row);
        if (id == n.tbody || id == n.thead || id == n.tfoot)
            if (const auto section = inScope(std::array{n.tbody, n.thead, n.tfoot}, &Frame::tableScope))
                popThrough(*section);
    }

    // The element's parent: the element open around it, or, for content written straight into a
    // table, the element the table stands in.
    bool hidden = rootHidden_;
    bool visibilityHidden = rootVisibilityHidden_;
    if (!frames_.empty()) {
        const Frame* parent = &frames_.back();
        // A div written straight into a hidden row is shown by browsers before the table, so the
        // row must not hide it.
        if ((flagsOf(parent->id) & kIsTableContext) != 0 && (flags & kIsTableContent) == 0) {
            const std::vector<std::size_t>& tables = known_[n.table];
            // A table at index 0, or none at all, leaves no parent frame, and the root values
            // stand.
            parent = tables.empty() || tables.back() == 0 ? nullptr : &frames_[tables.back() - 1];
        }
        if (parent != nullptr) {
            hidden = parent->hidden;
            visibilityHidden = parent->visibilityHidden;
        }
    }
    // Hiding adds up and no descendant can undo it, whereas an element's own visibility overrides
    // the inherited one: a visible child of an invisible parent shows.
    hidden = hidden || own.hides;
    visibilityHidden = own.visibilityHidden.value_or(visibilityHidden);
    // Void elements have no end tag to pop a frame. The name is stored only for id 0, as a number
    // identifies the others.
    if ((flags & kIsVoid) == 0) push({id, id == 0 ? std::string(name) : std::string(), hidden, visibilityHidden});
    return hidden || visibilityHidden;
}

void HiddenElements::end(std::string_view name) {
    ScanWork::add(1);
    // None of these ever has a frame, and text after </body> still takes the root state.
    if (name == "html" || name == "body" || name == "head" || name == "br") return;
    const std::uint16_t id = knownId(name);
    const std::uint16_t flags = flagsOf(id);
    const Ids& n = ids();
    std::optional<std::size_t> open;
    if (id == n.p) {
        open = inScope(std::array{n.p}, &Frame::buttonScope);
    } else if (id == n.li) {
        // Lists bound this search, so a stray </li> in an inner list does not end the item around
        // that list.
        open = inScope(std::array{n.li}, &Frame::listScope);
    } else if (id == n.td || id == n.th || id == n.tr || id == n.tbody || id == n.thead || id == n.tfoot ||
               id == n.table || id == n.caption) {
        open = inScope(std::array{id}, &Frame::tableScope);
    } else if ((flags & kIsHeading) != 0) {
        // The end tag of one heading level closes an open heading of another: </h3> ends an <h1>.
        open = inScope(n.headings, &Frame::scope);
    } else if ((flags & kIsSpecial) != 0) {
        open = inScope(std::array{id}, &Frame::scope);
    } else {
        // Any other element closes unless an element of the special kinds stands open inside it;
        // a formatting element then leaves the open elements, and the block keeps a copy of it
        // around what it holds.
        open = inScope(id, name, &Frame::special);
        std::vector<std::size_t>& named = openOf(id, name);
        // With b at 0 and div at 1, </b> marks the b closed, the div keeps the state it inherited,
        // and </div> later removes both. A bound such as a table cell in between leaves the b
        // open. A non-empty list means frames_ has a top to read.
        if (!open && (flags & kIsFormatting) != 0 && !named.empty() && named.back() + 1 >= frames_.back().scope) {
            // The index must be read before it leaves the list, and the mark tells popThrough that
            // it is gone.
            frames_[named.back()].closed = true;
            named.pop_back();
        }
    }
    if (open) popThrough(*open);
}

}  // namespace corvane::PrivacyShield
