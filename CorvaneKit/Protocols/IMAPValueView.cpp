/*
 * Holds the parts of a view that may decode or copy. textView() in the header answers directly for
 * frame text known to be ASCII and otherwise calls decodedText(); stringValue() copies that
 * result, and value() rebuilds the whole tree as owned data that can outlive the tokenizer.
 */
#include "Protocols/IMAPValueView.h"

#include <cstring>
#include <utility>

#include "MIME/Charset.h"
#include "Support/Text.h"

namespace corvane {

std::optional<std::string_view> IMAPValueView::decodedText(std::string& scratch) const {
    const Node& n = node();
    const std::string_view bytes = raw();
    if (text::isASCII(bytes) || text::isValidUtf8(bytes)) return bytes;
    // Atoms are UTF-8 with ill-formed sequences replaced; strings fall back to Windows-1252.
    scratch = n.kind == Kind::atom ? text::repairUtf8(bytes) : Charset::decodeWindows1252(bytes);
    return std::string_view(scratch);
}

std::optional<std::string> IMAPValueView::stringValue() const {
    std::string scratch;
    const auto text = textView(scratch);
    if (!text) return std::nullopt;
    // Equal pointers mean the text was decoded into scratch, which is already an owned string;
    // otherwise the view points into the frame or copies and must be copied.
    if (text->data() == scratch.data()) return scratch;
    return std::string(*text);
}

std::optional<std::string> IMAPValueView::bytes() const {
    switch (kind()) {
        case Kind::atom:
            return stringValue();
        case Kind::string:
            return std::string(raw());
        default:
            return std::nullopt;
    }
}

IMAPValue IMAPValueView::value() const {
    switch (kind()) {
        case Kind::atom:
            return IMAPValue::atom(*stringValue());
        case Kind::string:
            return IMAPValue::string(std::string(raw()));
        case Kind::list: {
            const List items = *listItems();
            std::vector<IMAPValue> values;
            values.reserve(items.size());
            // Recursion is bounded for tokenizer-built views, since deeper lists were stored as
            // empty.
            for (const IMAPValueView item : items) values.push_back(item.value());
            return IMAPValue::list(std::move(values));
        }
        case Kind::nil:
            break;
    }
    return IMAPValue::nil();
}

}  // namespace corvane
