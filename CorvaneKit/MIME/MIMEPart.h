#pragma once
// One node of a parsed MIME tree: its header fields, its content type, and either its body parts
// (a split multipart) or its body bytes exactly as they stand in the message (everything else).
// The body is a slice of the parsed bytes, not a copy: they must outlive the part.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/HeaderParameters.h"
#include "MIME/MessageHeaders.h"

namespace corvane {

struct MIMEPart {
    MessageHeaders headers;
    // Lower-cased main value (never empty when made by the parser) and the Content-Type
    // parameters.
    HeaderParameters contentType;
    // The body, still transfer-encoded, as a slice of the parsed bytes; empty for a multipart
    // that was split into children.
    std::string_view rawBody;
    // Body parts of a split multipart in message order; empty for every other entity (message/rfc822
    // parts are leaves).
    std::vector<MIMEPart> children;

    // contentType.value, or "text/plain" when that is empty.
    std::string mimeType() const;
    bool isMultipart() const;
    // The first Content-Transfer-Encoding, lower-cased and trimmed; "7bit" when there is none.
    std::string transferEncoding() const;
    // The charset parameter exactly as written.
    std::optional<std::string> charset() const;
    // The first Content-Disposition, parsed; nullopt when there is none.
    std::optional<HeaderParameters> disposition() const;
    // Content-Disposition's filename, else Content-Type's name, with encoded words decoded;
    // nullopt when the chosen one decodes to empty text.
    std::optional<std::string> filename() const;
    // The same with disposition() already read.
    std::optional<std::string> filename(const std::optional<HeaderParameters>& disposition) const;
    // The first Content-ID without its angle brackets; nullopt when missing or blank.
    std::optional<std::string> contentID() const;
    // rawBody with the transfer encoding undone.
    std::string decodedBody() const;
    // decodedBody() as text in the part's charset (with the usual fallbacks).
    std::string text() const;

    friend bool operator==(const MIMEPart&, const MIMEPart&) = default;
};

}  // namespace corvane
