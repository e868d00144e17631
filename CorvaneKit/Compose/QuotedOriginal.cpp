/*
 * Turns a parsed message into the quote that a reply or forward carries, then renders, stores and
 * hashes that quote. The two factory functions differ in the kind and header they set, and a
 * shared helper fills in both bodies. From then on the quote holds its own strings, so rendering
 * and storing do not go back to the message.
 */
#include "Compose/QuotedOriginal.h"

#include <utility>
#include <vector>

#include "Compose/RichHTMLWriter.h"
#include "MIME/ParsedMessage.h"
#include "MIME/ReplyBuilder.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// "Name <address>" with a display name, else the bare address; names as they are.
std::string addressText(const MailAddress& address) {
    if (address.name) return *address.name + " <" + address.email + ">";
    return address.email;
}

std::string addressList(const std::vector<MailAddress>& addresses) {
    std::string out;
    for (const MailAddress& address : addresses) {
        if (!out.empty()) out += ", ";
        out += addressText(address);
    }
    return out;
}

// The plain text is fetched once and used twice: the HTML writer gets it along with the HTML body,
// and it also becomes the quote's text.
QuotedOriginal quoteOf(const ParsedMessage& message, QuotedOriginal::Kind kind, std::string header) {
    const std::string plain = message.plainText();
    QuotedOriginal quote;
    quote.kind = kind;
    quote.header = std::move(header);
    quote.html = RichHTMLWriter::quotableHTML(message.htmlBody, plain);
    quote.text = text::withLineFeeds(plain);
    return quote;
}

}  // namespace

QuotedOriginal QuotedOriginal::replyingTo(const ParsedMessage& message) {
    // Stays only when the message has no sender; otherwise the first sender's name is used, or the
    // address if there is no name.
    std::string who = "someone";
    if (!message.from.empty())
        who = message.from.front().name ? *message.from.front().name : message.from.front().email;
    return quoteOf(message, Kind::reply,
                   "On " + ReplyBuilder::attributionDate(message.date) + ", " + who + " wrote:");
}

QuotedOriginal QuotedOriginal::forwarding(const ParsedMessage& message) {
    std::string header = "---------- Forwarded message ----------";
    // The From and Subject lines are written even when empty, while Date, To and Cc are left out
    // when the message has none.
    header += "\nFrom: " + addressList(message.from);
    if (message.date) header += "\nDate: " + ReplyBuilder::attributionDate(message.date);
    header += "\nSubject: " + message.subject;
    if (!message.to.empty()) header += "\nTo: " + addressList(message.to);
    if (!message.cc.empty()) header += "\nCc: " + addressList(message.cc);
    return quoteOf(message, Kind::forward, std::move(header));
}

std::string QuotedOriginal::plainText() const {
    if (kind == Kind::reply) return header + "\n" + ReplyBuilder::quote(text);
    return header + "\n\n" + text;
}

void JsonCodec<QuotedOriginal>::write(const JsonWriter& out, const QuotedOriginal& value) {
    out.object()
        .set("kind", value.kind)
        .set("header", value.header)
        .set("html", value.html)
        .set("text", value.text);
}

// Asks for the same four keys that write emits; a key renamed on one side only would break reading
// back stored quotes.
JsonResult<QuotedOriginal> JsonCodec<QuotedOriginal>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    QuotedOriginal value;
    o.required("kind", value.kind)
        .required("header", value.header)
        .required("html", value.html)
        .required("text", value.text);
    return o.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::QuotedOriginal>::operator()(
    const corvane::QuotedOriginal& value) const noexcept {
    // Covers the four fields that the defaulted == compares, so equal quotes hash alike. A field
    // that == ignores must not be added here.
    std::size_t seed = static_cast<std::size_t>(value.kind);
    corvane::hashCombine(seed, std::hash<std::string>{}(value.header));
    corvane::hashCombine(seed, std::hash<std::string>{}(value.html));
    corvane::hashCombine(seed, std::hash<std::string>{}(value.text));
    return seed;
}
