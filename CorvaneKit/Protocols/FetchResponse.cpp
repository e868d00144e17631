#include "Protocols/FetchResponse.h"

#include <string_view>

#include "Protocols/IMAPDate.h"

namespace corvane {

namespace {

// The texts of a list's items that have one, in order; empty for anything but a list.
std::vector<std::string> itemTexts(const IMAPValue& value) {
    std::vector<std::string> texts;
    if (const auto* items = value.listItems()) {
        texts.reserve(items->size());
        for (const IMAPValue& item : *items) {
            if (auto text = item.stringValue()) texts.push_back(std::move(*text));
        }
    }
    return texts;
}

// X-GM-LABELS: the non-empty texts of a list's atoms and strings, in server order.
std::vector<std::string> gmailLabels(const IMAPValue& value) {
    std::vector<std::string> labels = itemTexts(value);
    std::erase_if(labels, [](const std::string& label) { return label.empty(); });
    return labels;
}

std::string sectionBytes(IMAPValue& value) {
    if (auto* string = value.as<IMAPValue::String>()) return std::move(string->bytes);
    if (auto bytes = value.bytes()) return std::move(*bytes);
    return {};
}

}  // namespace

FetchResponse::FetchResponse(std::int64_t sequenceNumber, const std::vector<IMAPValue>& items)
    : FetchResponse(sequenceNumber, std::vector<IMAPValue>(items)) {}

FetchResponse::FetchResponse(std::int64_t sequenceNumber, std::vector<IMAPValue>&& items)
    : sequence(sequenceNumber) {
    std::string nameScratch;
    std::string scratch;
    std::size_t i = 0;
    while (i + 1 < items.size()) {
        const auto received = items[i].textView(nameScratch);
        if (!received) {
            ++i;  // NIL or a list where a name belongs: try the next item as a name
            continue;
        }
        const std::string name = IMAPValue::uppercased(*received);
        IMAPValue& value = items[i + 1];
        i += 2;

        if (name == "UID") {
            const auto text = value.textView(scratch);
            uid = text ? IMAPValue::readUInt32(*text) : std::nullopt;
        } else if (name == "FLAGS") {
            flags = itemTexts(value);
        } else if (name == "INTERNALDATE") {
            const auto text = value.textView(scratch);
            internalDate = text ? IMAPDate::parse(*text) : std::nullopt;
        } else if (name == "RFC822.SIZE") {
            const auto text = value.textView(scratch);
            size = text ? IMAPValue::readInt64(*text) : std::nullopt;
        } else if (name == "ENVELOPE") {
            if (const auto* list = value.listItems()) {
                envelope.emplace(*list);
            } else {
                envelope.reset();
            }
        } else if (name == "BODYSTRUCTURE" || name == "BODY") {
            if (const auto* list = value.listItems()) bodyStructure = BodyStructure::parse(*list, 0);
        } else if (name == "RFC822") {
            sections.insert_or_assign(std::string(), sectionBytes(value));
        } else if (name == "RFC822.HEADER") {
            sections.insert_or_assign("HEADER", sectionBytes(value));
        } else if (name == "RFC822.TEXT") {
            sections.insert_or_assign("TEXT", sectionBytes(value));
        } else if (name == "X-GM-LABELS") {
            gmLabels = gmailLabels(value);
        } else if (name.starts_with("BODY[")) {
            // The spec between the first "[" and the last "]", in the server's letter case.
            const std::size_t open = received->find('[');
            const std::size_t close = received->rfind(']');
            if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
                sections.insert_or_assign(std::string(received->substr(open + 1, close - open - 1)),
                                          sectionBytes(value));
            }
        }
    }
}

}  // namespace corvane
