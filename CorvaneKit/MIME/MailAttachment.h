#pragma once
// One non-body part of a received message: an attached file, an inline image, an attached
// message or a calendar object. A plain value; the parser fills it, the reader shows it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct MailAttachment {
    // Position in the MIME tree as a dotted path ("1", "1.2", "1.2.1"); unique within a message.
    std::string id;
    // The part's file name, or the parser's default name when it has none.
    std::string filename;
    // Lower-case "type/subtype", or "application/octet-stream" when the part's type is malformed.
    std::string mimeType;
    // The body after transfer decoding: raw bytes, not necessarily UTF-8.
    std::string data;
    // The Content-ID without its angle brackets; absent when missing or blank.
    std::optional<std::string> contentID;
    // An inline disposition, or no disposition and a Content-ID.
    bool isInline = false;

    std::size_t size() const { return data.size(); }

    // ".png", ".jpg", ".gif", ".pdf", ".ics", ".txt", ".html" for the few types that name
    // unnamed parts; empty text for every other (lower-case) type.
    static std::string fileExtension(std::string_view mimeType);

    friend bool operator==(const MailAttachment&, const MailAttachment&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailAttachment> {
    std::size_t operator()(const corvane::MailAttachment& attachment) const noexcept;
};
