#pragma once
// Inline images of received messages: "cid:" references in HTML become self-contained data:
// URLs built from the message's attachments, so they show without any network access.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/MailAttachment.h"

namespace corvane::InlineImages {

// The comparable form of a Content-ID: trimmed, one leading "<" and one trailing ">" removed,
// percent-decoded (kept as it is when an escape is invalid), lower-cased.
std::string normalize(std::string_view contentID);

// The normalised Content-IDs of every "cid:" reference in the HTML (attribute values after a
// quote, "=" or white space, and CSS url(...)); a "cid:" inside a word does not count.
std::set<std::string> referencedContentIDs(std::string_view html);

// Replaces each counted "cid:" reference whose Content-ID some attachment carries by a data:
// URL of that attachment (image types as they are, every other type as
// application/octet-stream). Run it after HTMLSanitizer::sanitize, never before.
std::string resolve(std::string_view html, const std::vector<MailAttachment>& attachments);

}  // namespace corvane::InlineImages
