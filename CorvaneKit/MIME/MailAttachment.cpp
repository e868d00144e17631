/*
 * Maps a few MIME types to file extensions and hashes an attachment over the fields its equality
 * compares, so equal attachments hash alike.
 */
#include "MIME/MailAttachment.h"

#include "Support/HashCombine.h"

namespace corvane {

std::string MailAttachment::fileExtension(std::string_view mimeType) {
    if (mimeType == "image/png") return ".png";
    if (mimeType == "image/jpeg" || mimeType == "image/jpg") return ".jpg";
    if (mimeType == "image/gif") return ".gif";
    if (mimeType == "application/pdf") return ".pdf";
    if (mimeType == "text/calendar") return ".ics";
    if (mimeType == "text/plain") return ".txt";
    if (mimeType == "text/html") return ".html";
    return {};
}

}  // namespace corvane

namespace {
void combine(std::size_t& seed, std::size_t value) {
    corvane::hashCombine(seed, value);
}
}  // namespace

std::size_t std::hash<corvane::MailAttachment>::operator()(const corvane::MailAttachment& a) const noexcept {
    std::hash<std::string> h;
    std::size_t seed = h(a.id);
    combine(seed, h(a.filename));
    combine(seed, h(a.mimeType));
    // The whole body is hashed, so the cost grows with the attachment's size.
    combine(seed, h(a.data));
    // An absent ID mixes in a fixed constant; a present but empty one is hashed as text.
    combine(seed, a.contentID ? h(*a.contentID) : 0x51ed27);
    combine(seed, a.isInline ? 1 : 2);
    return seed;
}
