#pragma once
// Turns an OutgoingMessage into the exact RFC 5322 / MIME bytes that are submitted over SMTP or
// appended to the Drafts mailbox. Pure: no I/O, no state, never fails. Every line end is CR LF
// and no line exceeds 998 octets.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/OutgoingAttachment.h"
#include "MIME/OutgoingMessage.h"

namespace corvane::MessageComposer {

// The app's fixed local domain, used in generated Message-IDs and Content-IDs when no sender
// domain is known.
inline constexpr std::string_view localDomain = "corvane.local";

// One MIME entity under construction.
struct Entity {
    // Complete header lines ("Name: value"), without line ends, in output order.
    std::vector<std::string> headers;
    // The encoded body, CR LF line ends, ending in CR LF.
    std::string body;

    friend bool operator==(const Entity&, const Entity&) = default;
};

// The message bytes. timeZone is an IANA zone id for the Date header (empty: the current zone).
// includeBcc and isDraft are set when saving a draft. boundary replaces the generated boundary
// base ("=_corvane_" + 32 hex digits); the alternative and related levels add "_alt" and "_rel".
std::string compose(const OutgoingMessage& message, std::string_view timeZone = {},
                    bool includeBcc = false, bool isDraft = false,
                    std::optional<std::string_view> boundary = std::nullopt);

// A single-line text: TAB, LF, CR, U+2028 and U+2029 become a space, other control characters
// are dropped.
std::string headerSafe(std::string_view text);

// "Name: a1, a2, ..." folded between items so lines stay at 76 characters where an item allows;
// an item longer than a line is folded at its own spaces.
std::string addressHeader(std::string_view name, const std::vector<std::string>& addresses);

// text/plain in 7bit (CR LF lines) or quoted-printable when the text is not plain short ASCII.
Entity textPart(std::string_view text);

// A multipart entity of the given subtype. extra is appended to the Content-Type value as is
// (for example "; type=\"text/html\"").
Entity multipart(std::string_view subtype, const std::vector<Entity>& parts,
                 std::string_view boundary, std::string_view extra);

// An inline image (Content-ID, inline disposition) or a regular attachment, base64 encoded.
Entity inlinePart(const OutgoingAttachment& attachment);
Entity attachmentPart(const OutgoingAttachment& attachment);

// name="file.txt", or the RFC 2231 form name*=utf-8''... for names that cannot be quoted or are
// longer than 60 characters (split into numbered continuations when very long).
std::string fileNameParameter(std::string_view parameter, std::string_view filename);

// The Content-ID normalised and reduced to the characters a msg-id may hold; "img@" + the local
// domain when nothing usable remains. No angle brackets.
std::string contentIDValue(const std::optional<std::string>& contentID);

}  // namespace corvane::MessageComposer
