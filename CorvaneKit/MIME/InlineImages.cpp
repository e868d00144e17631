/*
 * Finds "cid:" references in message HTML and either lists their content IDs or replaces them with
 * data: URLs built from the matching attachments. Both uses run the same scan with different
 * callbacks, so they agree on what counts as a reference. IDs from the HTML and from attachments
 * pass through the same normalisation before they are compared.
 */
#include "MIME/InlineImages.h"

#include <unordered_map>

#include "MIME/Base64Lenient.h"
#include "MIME/MIMEType.h"
#include "Support/Text.h"

namespace corvane::InlineImages {
namespace {

std::size_t findCid(std::string_view s, std::size_t from) {
    while (from + 4 <= s.size()) {
        // Looks for the colon and then checks the three bytes before it. Starting at from + 3
        // guarantees that those bytes exist and lie at or after from.
        const std::size_t colon = s.find(':', from + 3);
        if (colon == std::string_view::npos) return std::string_view::npos;
        if (text::equalsIgnoringAsciiCase(s.substr(colon - 3, 3), "cid")) return colon - 3;
        // The next search starts at this value plus 3, which is just after the colon that failed.
        from = colon - 2;
    }
    return std::string_view::npos;
}

// The "&" is included because a quotation mark may be written as an entity: in "cid:logo&quot;"
// the value is "logo".
bool endsValue(char c) {
    switch (c) {
        case '"':
        case '\'':
        case ')':
        case '>':
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '&':
            return true;
        default:
            return false;
    }
}

// Judges the character in front of "cid:", so that a word which merely ends in those letters, as
// in "acid:rain", is not taken for a reference.
bool opensReference(char c) {
    switch (c) {
        case '"':
        case '\'':
        case '(':
        case '=':
        case ' ':
        case '\t':
        case '\n':
            return true;
        default:
            return false;
    }
}

// Walks the counted "cid:" references of the HTML: text between them is handed to copy, and
// each counted reference value to reference (which writes its replacement, or nothing).
template <typename Copy, typename Reference>
void scanReferences(std::string_view html, Copy&& copy, Reference&& reference) {
    std::size_t rest = 0;
    while (true) {
        const std::size_t match = findCid(html, rest);
        if (match == std::string_view::npos) {
            copy(html.substr(rest));
            return;
        }
        // A match at rest occurs only at the very start of the HTML, since later rounds begin on a
        // character that ends a value. It is treated as if a space came before it.
        const char preceding = match == rest ? ' ' : html[match - 1];
        copy(html.substr(rest, match - rest));
        const std::size_t valueStart = match + 4;
        std::size_t valueEnd = valueStart;
        while (valueEnd < html.size() && !endsValue(html[valueEnd])) ++valueEnd;
        const std::string_view value = html.substr(valueStart, valueEnd - valueStart);
        // A rejected match, including a bare "cid:" without a value, goes to copy, so every byte
        // reaches one of the two callbacks, in order.
        if (opensReference(preceding) && !value.empty())
            reference(html.substr(match, valueEnd - match), value);
        else
            copy(html.substr(match, valueEnd - match));
        rest = valueEnd;
    }
}

bool mentionsCid(std::string_view html) { return findCid(html, 0) != std::string_view::npos; }

}  // namespace

std::string normalize(std::string_view contentID) {
    std::string_view s = text::trimWhitespace(contentID);
    // Each bracket goes on its own: a Content-ID "logo>" is the "logo" of "cid:logo".
    if (s.starts_with('<')) s.remove_prefix(1);
    if (s.ends_with('>')) s.remove_suffix(1);
    // With this, "<Logo@x>" in a header and "cid:logo%40X" in the HTML both come to "logo@x".
    return text::lowercased(text::percentDecodedOrAsWritten(s));
}

std::set<std::string> referencedContentIDs(std::string_view html) {
    std::set<std::string> ids;
    if (!mentionsCid(html)) return ids;
    scanReferences(
        html, [](std::string_view) {},
        [&](std::string_view, std::string_view value) { ids.insert(normalize(value)); });
    return ids;
}

std::string resolve(std::string_view html, const std::vector<MailAttachment>& attachments) {
    // Holds pointers into the caller's vector, which stays unchanged during the call. When two
    // attachments share an ID, the later one wins.
    std::unordered_map<std::string, const MailAttachment*> byContentID;
    for (const auto& attachment : attachments)
        if (attachment.contentID) byContentID[normalize(*attachment.contentID)] = &attachment;
    if (byContentID.empty() || !mentionsCid(html)) return std::string(html);

    std::string out;
    out.reserve(html.size());
    scanReferences(
        html, [&](std::string_view text) { out.append(text); },
        [&](std::string_view whole, std::string_view value) {
            const auto hit = byContentID.find(normalize(value));
            if (hit == byContentID.end()) {
                // A reference with no matching attachment stays exactly as it was written.
                out.append(whole);
                return;
            }
            const MailAttachment& attachment = *hit->second;
            std::string type = MIMEType::sanitized(attachment.mimeType);
            // Only image types are passed on to the data: URL, so an attachment declared as
            // "text/html" is embedded as plain bytes.
            if (!type.starts_with("image/")) type = "application/octet-stream";
            out += "data:";
            out += type;
            out += ";base64,";
            // The data is encoded anew for each reference, so an image used twice is embedded
            // twice.
            out += Base64Lenient::encode(attachment.data);
        });
    return out;
}

}  // namespace corvane::InlineImages
