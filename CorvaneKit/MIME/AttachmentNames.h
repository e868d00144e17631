#pragma once
// The one place that fixes how an attachment's name is made and kept: a part's own file name made
// safe and cut to length, or a name made up from its MIME type; a list of names packed into one
// stored text (names joined by U+001E) and unpacked again; the short text that describes a
// message's attachments. The store keeps its Gmail-labels column in the same packed form.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::AttachmentNames {

// The most names collected for one message.
inline constexpr std::size_t maxNames = 20;
// The most UTF-8 bytes of one stored name.
inline constexpr std::size_t maxFileNameLength = 120;

// The names joined with U+001E, each U+001E inside a name replaced by a space; "" for none.
std::string pack(const std::vector<std::string>& names);
// Absent stays absent; otherwise the text split at U+001E with empty pieces dropped.
std::optional<std::vector<std::string>> unpack(const std::optional<std::string>& packed);
// The part's file name cleaned and cut to maxFileNameLength bytes (an extension of up to 20
// bytes kept) when it is not blank; otherwise defaultName(mimeType). Never empty, and always the
// same for the same input (an opened message's attachments are found again by it).
std::string safeFileName(const std::optional<std::string>& fileName, std::string_view mimeType);
// A made-up name for a type: "Forwarded Message.eml", "Invitation.ics", "Document.pdf",
// "Contact.vcf", "Image.<subtype>", "Audio", "Video" or "Attachment".
std::string defaultName(std::string_view mimeType);
// "attachment a.pdf", "attachments a, b, c and 2 more"; nothing for no names.
std::optional<std::string> summary(const std::vector<std::string>& names, std::int64_t limit);

}  // namespace corvane::AttachmentNames
