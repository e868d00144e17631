#pragma once
// One attachment or inline image of an outgoing message. Stored in the outbox book, so it has a
// JSON form.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Support/Json.h"
#include "Support/SharedBytes.h"
#include "Support/Uuid.h"

namespace corvane {

struct OutgoingAttachment {
    Uuid id;
    // Shown to recipients (the "name" and "filename" parameters).
    std::string filename;
    // "type/subtype".
    std::string mimeType;
    // The content, raw bytes, shared by every copy of the attachment: a draft saved on each
    // keystroke, its outbox item and the message composed from it all read one buffer.
    SharedBytes data;
    // Set for inline images that the HTML body refers to with "cid:".
    std::optional<std::string> contentID;

    OutgoingAttachment() = default;
    // An empty MIME type becomes "application/octet-stream"; nothing else is checked.
    OutgoingAttachment(Uuid id, std::string filename, std::string mimeType, std::string data,
                       std::optional<std::string> contentID = std::nullopt);

    std::size_t size() const { return data.size(); }

    // "img-" + 16 lower-case hex digits of a fresh random UUID + "@" + domain (the composer's
    // local domain when the given one is empty). No angle brackets.
    static std::string makeContentID(std::string_view domain);

    friend bool operator==(const OutgoingAttachment&, const OutgoingAttachment&) = default;
};

// {"contentID", "data" (base64), "filename", "id" (upper-case UUID), "mimeType"}; contentID left
// out when absent. Reading keeps mimeType as stored, even when empty.
template <>
struct JsonCodec<OutgoingAttachment> {
    static void write(const JsonWriter& out, const OutgoingAttachment& attachment);
    static JsonResult<OutgoingAttachment> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::OutgoingAttachment> {
    std::size_t operator()(const corvane::OutgoingAttachment& attachment) const noexcept;
};
