/*
 * Builds attachment values, makes content IDs for inline images, and turns attachments into JSON
 * and back. write() and read() are a pair over the same keys: the raw bytes leave as base64 text
 * and are bytes again after reading. A new field has to be added to both by hand, or it is lost
 * when an attachment is stored.
 */
#include "MIME/OutgoingAttachment.h"

#include <cstddef>
#include <vector>

#include "MIME/Base64Lenient.h"
#include "MIME/MessageComposer.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

OutgoingAttachment::OutgoingAttachment(Uuid id, std::string filename, std::string mimeType,
                                       std::string data, std::optional<std::string> contentID)
    : id(id),
      filename(std::move(filename)),
      mimeType(mimeType.empty() ? std::string("application/octet-stream") : std::move(mimeType)),
      data(std::move(data)),
      contentID(std::move(contentID)) {}

std::string OutgoingAttachment::makeContentID(std::string_view domain) {
    std::string hex;
    // The UUID text is grouped 8-4-4-4-12, so skipping hyphens and stopping at 16 digits takes its
    // first three groups: 01234567-89AB-CDEF-... gives 0123456789abcdef.
    for (char c : Uuid::random().string()) {
        if (c == '-') continue;
        hex += text::asciiLower(c);
        if (hex.size() == 16) break;
    }
    std::string id = "img-" + hex + "@";
    id += domain.empty() ? MessageComposer::localDomain : domain;
    return id;
}

void JsonCodec<OutgoingAttachment>::write(const JsonWriter& out, const OutgoingAttachment& a) {
    JsonObjectWriter object = out.object();
    object.set("id", a.id).set("filename", a.filename).set("mimeType", a.mimeType).set("contentID", a.contentID);
    object.member("data").string(Base64Lenient::encode(a.data));
}

JsonResult<OutgoingAttachment> JsonCodec<OutgoingAttachment>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    OutgoingAttachment a;
    std::vector<std::byte> data;
    // The members are filled directly, not through the five-argument constructor, so its
    // replacement of an empty MIME type does not happen here.
    object.required("id", a.id)
        .required("filename", a.filename)
        .required("mimeType", a.mimeType)
        .required("data", data)
        .optional("contentID", a.contentID);
    a.data = std::string(reinterpret_cast<const char*>(data.data()), data.size());
    return object.result(std::move(a));
}

}  // namespace corvane

std::size_t std::hash<corvane::OutgoingAttachment>::operator()(
    const corvane::OutgoingAttachment& a) const noexcept {
    std::size_t h = std::hash<corvane::Uuid>{}(a.id);
    auto mix = [&h](std::size_t v) { corvane::hashCombine(h, v); };
    mix(std::hash<std::string>{}(a.filename));
    mix(std::hash<std::string>{}(a.mimeType));
    mix(std::hash<std::string>{}(a.data.str()));
    // The added 1 keeps a present contentID whose hash is 0 apart from an absent one.
    mix(a.contentID ? std::hash<std::string>{}(*a.contentID) + 1 : 0);
    return h;
}
