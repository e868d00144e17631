#include "MIME/ParsedMessage.h"

#include "MIME/EncodedWord.h"
#include "MIME/HTMLSanitizer.h"
#include "MIME/HTMLText.h"
#include "MIME/InlineImages.h"
#include "MIME/MIMEParser.h"
#include "MIME/MIMEPart.h"
#include "MIME/MIMEType.h"
#include "MIME/MailDate.h"
#include "Support/Text.h"

#include <set>
#include <unordered_set>

namespace corvane {
namespace {

std::string join(std::vector<std::string>& pieces, std::string_view separator) {
    if (pieces.size() == 1) return std::move(pieces.front());
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += separator;
        out += pieces[i];
    }
    return out;
}

void appendAll(std::vector<MailAddress>& out, const std::vector<std::string>& values) {
    for (const auto& value : values) {
        auto addresses = MailAddress::parseList(value);
        if (out.empty())
            out = std::move(addresses);
        else
            out.insert(out.end(), std::make_move_iterator(addresses.begin()),
                       std::make_move_iterator(addresses.end()));
    }
}

template <class T>
void appendMoved(std::vector<T>& out, std::vector<T>& from) {
    out.insert(out.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

void collectAlternative(const MIMEPart& part, const std::string& path,
                        ParsedMessage::Collection& collection) {
    std::optional<ParsedMessage::Collection> chosen;
    std::optional<std::vector<std::string>> takenText;
    std::vector<MailAttachment> calendars;
    // The last child's own collection: when no alternative yields HTML, its attachments are the
    // ones kept. Keeping it avoids walking that child twice, which would double the work at each
    // level of nested alternatives.
    ParsedMessage::Collection last;

    for (std::size_t k = 0; k < part.children.size(); ++k) {
        ParsedMessage::Collection sub;
        ParsedMessage::collectParts(part.children[k], path + "." + std::to_string(k + 1), sub);
        collection.partsWalked += sub.partsWalked;
        // Nothing else reads an alternative's texts.
        if (!takenText && !sub.texts.empty()) takenText = std::move(sub.texts);
        if (sub.htmls.empty()) {
            for (const auto& attachment : sub.attachments)
                if (attachment.mimeType == "text/calendar") calendars.push_back(attachment);
        }
        if (!sub.htmls.empty())
            chosen = std::move(sub);  // a later alternative with HTML wins
        else if (k + 1 == part.children.size())
            last = std::move(sub);
    }

    if (chosen) {
        appendMoved(collection.htmls, chosen->htmls);
        appendMoved(collection.attachments, chosen->attachments);
    } else if (!part.children.empty()) {
        appendMoved(collection.attachments, last.attachments);
    }
    if (takenText) appendMoved(collection.texts, *takenText);
    if (calendars.empty()) return;
    std::unordered_set<std::string> ids;
    for (const auto& attachment : collection.attachments) ids.insert(attachment.id);
    for (auto& calendar : calendars) {
        if (ids.insert(calendar.id).second) collection.attachments.push_back(std::move(calendar));
    }
}

void collectLeaf(const MIMEPart& part, const std::string& type, const std::string& path,
                 ParsedMessage::Collection& collection) {
    const auto disposition = part.disposition();
    const std::string dispositionValue = disposition ? disposition->value : std::string();
    const auto filename = part.filename(disposition);

    if (dispositionValue != "attachment" && (!filename || dispositionValue == "inline")) {
        if (type == "text/html") {
            collection.htmls.push_back(part.text());
            return;
        }
        if (type == "text/plain" || type == "text/enriched") {
            collection.texts.push_back(part.text());
            return;
        }
    }

    if (part.rawBody.empty() && !filename) return;
    MailAttachment attachment;
    attachment.id = path;
    if (filename)
        attachment.filename = *filename;
    else if (type == "message/rfc822")
        attachment.filename = "message.eml";
    else
        attachment.filename = "attachment-" + path + MailAttachment::fileExtension(type);
    attachment.mimeType = MIMEType::sanitized(type);
    attachment.data = part.decodedBody();
    attachment.contentID = part.contentID();
    if (dispositionValue == "inline")
        attachment.isInline = true;
    else if (!dispositionValue.empty())
        attachment.isInline = false;
    else
        attachment.isInline = attachment.contentID.has_value();
    collection.attachments.push_back(std::move(attachment));
}

// A multipart that holds no delimiter line at all (or has no usable boundary) is not a multipart
// whatever its header says: its body is the one part there is. A later Content-Type field that
// names a single-part type is taken as what the sender meant (some senders write two); otherwise
// it is text, keeping the field's parameters (a charset among them).
MIMEPart asSinglePart(const MIMEPart& part) {
    MIMEPart single = part;
    single.contentType.value = "text/plain";
    for (const auto& value : part.headers.all("Content-Type")) {
        auto type = HeaderParameters::parse(value);
        if (type.value.find('/') != std::string::npos && !type.value.starts_with("multipart/"))
            single.contentType = std::move(type);
    }
    return single;
}

// The whole entity, its own header fields and body, as a message the user can save and open, so
// the text and files inside it are not lost.
void collectUnsplit(const MIMEPart& part, const std::string& path, ParsedMessage::Collection& collection) {
    MailAttachment attachment;
    attachment.id = path;
    attachment.filename = "part.eml";
    attachment.mimeType = "message/rfc822";
    for (const auto& field : part.headers.fields) attachment.data += field.name + ": " + field.value + "\r\n";
    attachment.data += "\r\n";
    attachment.data += part.rawBody;
    collection.attachments.push_back(std::move(attachment));
}

// A multipart the parser did not split. Below the depth limit its delimiter lines still stand in
// its body, and it comes whole as a message; without any delimiter line it is the single part its
// body is; with nothing but a close delimiter it has no parts and shows nothing.
void collectChildless(const MIMEPart& part, const std::string& path, ParsedMessage::Collection& collection) {
    if (part.rawBody.empty()) return;
    const auto boundary = part.contentType.params.find("boundary");
    if (boundary == part.contentType.params.end() || boundary->second.empty() ||
        !MIMEParser::holdsDelimiterLine(part.rawBody, boundary->second)) {
        const MIMEPart single = asSinglePart(part);
        collectLeaf(single, single.mimeType(), path, collection);
    } else if (!MIMEParser::splitParts(part.rawBody, boundary->second).empty()) {
        collectUnsplit(part, path, collection);
    }
}

}  // namespace

ParsedMessage::ParsedMessage(std::string_view data) {
    MIMEPart root = MIMEParser::parse(data);
    readFields(root.headers);
    collectBodies(root);
    // The tree is done with: its header fields become the record's without a copy.
    headers = std::move(root.headers);
}

ParsedMessage::ParsedMessage(std::span<const std::uint8_t> bytes)
    : ParsedMessage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {}

ParsedMessage::ParsedMessage(const MIMEPart& root) : headers(root.headers) {
    readFields(headers);
    collectBodies(root);
}

void ParsedMessage::readFields(const MessageHeaders& fields) {
    // Each value is read where it stands in the fields, not copied out first.
    const auto value = [&](std::string_view name) -> std::string_view {
        const std::string* found = fields.find(name);
        return found ? std::string_view(*found) : std::string_view();
    };
    subject = EncodedWord::decode(value("Subject"));
    from = MailAddress::parseList(value("From"));
    appendAll(to, fields.all("To"));
    appendAll(cc, fields.all("Cc"));
    replyTo = MailAddress::parseList(value("Reply-To"));
    if (const std::string* found = fields.find("Date")) date = MailDate::parse(*found);
    if (const std::string* found = fields.find("Message-ID")) messageID = firstMessageID(*found);
    if (const std::string* found = fields.find("In-Reply-To")) {
        auto ids = messageIDs(*found);
        if (!ids.empty()) inReplyTo = std::move(ids.front());
    }
    references = messageIDs(value("References"));
}

void ParsedMessage::collectBodies(const MIMEPart& root) {
    Collection collection;
    collectParts(root, "1", collection);
    if (!collection.texts.empty()) textBody = join(collection.texts, "\n\n");
    if (!collection.htmls.empty()) htmlBody = join(collection.htmls, "<hr>");
    attachments = std::move(collection.attachments);
}

void ParsedMessage::collectParts(const MIMEPart& part, const std::string& path, Collection& collection) {
    ++collection.partsWalked;
    const std::string type = part.mimeType();
    if (type.starts_with("multipart/") && part.children.empty()) {
        collectChildless(part, path, collection);
    } else if (type == "multipart/alternative") {
        collectAlternative(part, path, collection);
    } else if (type.starts_with("multipart/")) {
        for (std::size_t k = 0; k < part.children.size(); ++k)
            collectParts(part.children[k], path + "." + std::to_string(k + 1), collection);
    } else {
        collectLeaf(part, type, path, collection);
    }
}

std::string ParsedMessage::plainText() const {
    if (textBody && !text::trimWhitespaceAndNewlines(*textBody).empty()) return *textBody;
    if (htmlBody) return HTMLText::toPlainText(*htmlBody);
    return {};
}

std::vector<MailAttachment> ParsedMessage::visibleAttachments() const {
    const std::set<std::string> referenced = InlineImages::referencedContentIDs(htmlBody.value_or(""));
    std::vector<MailAttachment> visible;
    for (const auto& attachment : attachments) {
        if (!attachment.contentID || referenced.empty() ||
            !referenced.contains(InlineImages::normalize(*attachment.contentID)))
            visible.push_back(attachment);
    }
    return visible;
}

std::vector<MailAddress> ParsedMessage::bcc() const {
    std::vector<MailAddress> out;
    appendAll(out, headers.all("Bcc"));
    return out;
}

std::optional<std::string> ParsedMessage::safeHTML() const {
    if (!htmlBody) return std::nullopt;
    return InlineImages::resolve(HTMLSanitizer::sanitize(*htmlBody), attachments);
}

std::optional<std::string> ParsedMessage::htmlWithInlineImages() const {
    if (!htmlBody) return std::nullopt;
    return InlineImages::resolve(*htmlBody, attachments);
}

std::vector<std::string> ParsedMessage::messageIDs(std::string_view headerValue) {
    // One pass: an identifier is cut from the value in pieces between the white space it drops,
    // most often in one piece.
    constexpr std::size_t none = std::string_view::npos;
    std::vector<std::string> ids;
    std::size_t open = none;  // where the open identifier's current piece begins
    std::string pieces;       // its pieces before that one
    std::size_t pos = 0;
    while (pos < headerValue.size()) {
        const std::size_t start = pos;
        const char32_t c = static_cast<unsigned char>(headerValue[pos]) < 0x80
                               ? static_cast<unsigned char>(headerValue[pos++])
                               : text::nextScalar(headerValue, pos);
        if (c == U'<') {
            open = start;
            pieces.clear();
        } else if (open == none) {
            continue;
        } else if (c == U'>') {
            pieces.append(headerValue.substr(open, pos - open));
            ids.push_back(std::move(pieces));
            pieces.clear();
            open = none;
        } else if ((c <= U' ' || c >= 0x7F) && text::isWhitespaceOrNewline(c)) {
            // (Visible ASCII is never white space, so most bytes are judged without a call.)
            pieces.append(headerValue.substr(open, start - open));
            open = pos;
        }
    }
    return ids;
}

std::string ParsedMessage::firstMessageID(std::string_view headerValue) {
    auto ids = messageIDs(headerValue);
    if (!ids.empty()) return std::move(ids.front());
    return std::string(text::trimWhitespaceAndNewlines(headerValue));
}

}  // namespace corvane
