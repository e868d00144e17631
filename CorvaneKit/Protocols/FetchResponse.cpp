/*
 * Turns the name-value items of a FETCH list into the fields of a FetchResponse. Every constructor
 * that takes items ends in readItems, which walks them two at a time and picks the field to fill
 * by the upper-cased name. It is a template over the list, and overloads of sectionBytes and
 * readEnvelope settle what differs between owned values and views: string bytes are moved out of
 * owned values and copied out of views.
 */
#include "Protocols/FetchResponse.h"

#include <string_view>

#include "Protocols/GmailLabels.h"
#include "Protocols/IMAPDate.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// The readers below run on IMAPValue and IMAPValueView alike.

// The texts of a list's items that have one, in order; empty for anything but a list.
template <class Value>
std::vector<std::string> itemTexts(const Value& value) {
    std::vector<std::string> texts;
    if (const auto items = value.listItems()) {
        texts.reserve(items->size());
        for (const auto& item : *items) {
            if (auto text = item.stringValue()) texts.push_back(std::move(*text));
        }
    }
    return texts;
}

// Moves a string's bytes out, so the item must not be read again afterwards. A value without bytes
// gives an empty section, not a missing one.
std::string sectionBytes(IMAPValue& value) {
    if (auto* string = value.as<IMAPValue::String>()) return std::move(string->bytes);
    if (auto bytes = value.bytes()) return std::move(*bytes);
    return {};
}

std::string sectionBytes(const IMAPValueView& value) {
    if (value.kind() == IMAPValueView::Kind::string) return std::string(value.raw());
    if (auto bytes = value.bytes()) return std::move(*bytes);
    return {};
}

Envelope readEnvelope(const std::vector<IMAPValue>& items) { return Envelope(items); }
Envelope readEnvelope(const IMAPValueView::List& items) { return Envelope::fromView(items); }

template <class Items>
void readItems(FetchResponse& fetch, Items& items) {
    std::string nameScratch;
    std::string scratch;
    char upperBuffer[32];
    std::string upperName;
    std::size_t i = 0;
    // A trailing name without a value is ignored: with 5 items the pairs start at 0 and 2, and 4 +
    // 1 < 5 ends the walk. Subtracting 1 from size() instead would wrap round on an empty list.
    while (i + 1 < items.size()) {
        const auto received = items[i].textView(nameScratch);
        if (!received) {
            ++i;  // NIL or a list where a name belongs: try the next item as a name
            continue;
        }
        // Item names are short ASCII words, upper-cased here without allocating.
        std::string_view name;
        if (received->size() <= sizeof upperBuffer && text::isASCII(*received)) {
            for (std::size_t k = 0; k < received->size(); ++k) {
                upperBuffer[k] = text::asciiUpper((*received)[k]);
            }
            name = std::string_view(upperBuffer, received->size());
        } else {
            // Longer names come here, such as the 34 bytes of BODY[HEADER.FIELDS (SUBJECT FROM)].
            // upperName is declared outside this branch because name only views it.
            upperName = IMAPValue::uppercased(*received);
            name = upperName;
        }
        auto&& value = items[i + 1];
        // Steps past the pair before the name is judged, so an unknown item is skipped together
        // with its value.
        i += 2;

        if (name == "UID") {
            const auto text = value.textView(scratch);
            fetch.uid = text ? IMAPValue::readUInt32(*text) : std::nullopt;
        } else if (name == "FLAGS") {
            fetch.flags = itemTexts(value);
        } else if (name == "INTERNALDATE") {
            const auto text = value.textView(scratch);
            fetch.internalDate = text ? IMAPDate::parse(*text) : std::nullopt;
        } else if (name == "RFC822.SIZE") {
            const auto text = value.textView(scratch);
            fetch.size = text ? IMAPValue::readInt64(*text) : std::nullopt;
        } else if (name == "ENVELOPE") {
            if (const auto list = value.listItems()) {
                fetch.envelope = readEnvelope(*list);
            } else {
                fetch.envelope.reset();
            }
        } else if (name == "BODYSTRUCTURE" || name == "BODY") {
            if (const auto list = value.listItems()) fetch.bodyStructure = BodyStructure::parse(*list, 0);
        } else if (name == "RFC822") {
            fetch.sections.insert_or_assign(std::string(), sectionBytes(value));
        } else if (name == "RFC822.HEADER") {
            fetch.sections.insert_or_assign("HEADER", sectionBytes(value));
        } else if (name == "RFC822.TEXT") {
            fetch.sections.insert_or_assign("TEXT", sectionBytes(value));
        } else if (name == "X-GM-LABELS") {
            fetch.gmLabels = GmailLabels::labels(value);
        } else if (name.starts_with("BODY[")) {
            // The spec between the first "[" and the last "]", in the server's letter case.
            const std::size_t open = received->find('[');
            const std::size_t close = received->rfind(']');
            if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
                fetch.sections.insert_or_assign(std::string(received->substr(open + 1, close - open - 1)),
                                          sectionBytes(value));
            }
        }
    }
}

}  // namespace

// Copies the items first, so that the rvalue constructor can empty the copy and leave the caller's
// list whole.
FetchResponse::FetchResponse(std::int64_t sequenceNumber, const std::vector<IMAPValue>& items)
    : FetchResponse(sequenceNumber, std::vector<IMAPValue>(items)) {}

FetchResponse::FetchResponse(std::int64_t sequenceNumber, std::vector<IMAPValue>&& items) : sequence(sequenceNumber) {
    readItems(*this, items);
}

FetchResponse::FetchResponse(std::int64_t sequenceNumber, const IMAPValueView::List& items)
    : sequence(sequenceNumber) {
    readItems(*this, items);
}

}  // namespace corvane
