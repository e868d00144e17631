#pragma once
// The fields of a new message that a `mailto:` URL or a compose link fills in, and their query
// form. A link is outside input (any program can open one), so reading one keeps only what is
// safe to put into a message: recipients the recipient guard accepts, a subject and a
// Message-ID that cannot break a header line, a body without hidden control characters. Any
// other field, attachments above all, is ignored.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Json.h"

namespace corvane {

class URLComponents;

struct MailtoRequest {
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
    std::string subject;
    std::string body;  // plain text, line breaks as LF once read
    std::optional<std::string> inReplyTo;

    // The longest subject a link may fill in, in characters: one header line's worth.
    static constexpr std::size_t kMaxSubjectCharacters = 998;

    // "to=...&cc=...&bcc=...&subject=...&body=...&in-reply-to=...", each field only when it has
    // a value; line breaks written as CR LF; empty when no field has a value.
    std::string queryString() const;

    // Reads `mailto:` text (the scheme in any case); nothing when the text is not a URL of that
    // scheme.
    static std::optional<MailtoRequest> fromString(std::string_view text);
    static std::optional<MailtoRequest> fromURL(const URLComponents& url);

    // Reads a query as header fields, starting from the recipients `to`. Shared with the compose
    // link, which is outside input in the same way.
    static MailtoRequest fromHeaderFields(std::string_view query, std::vector<std::string> to = {});

    friend bool operator==(const MailtoRequest&, const MailtoRequest&) = default;
};

// Keyed by the field names; `inReplyTo` left out when absent and may be missing when read.
template <>
struct JsonCodec<MailtoRequest> {
    static void write(const JsonWriter& out, const MailtoRequest& request);
    static JsonResult<MailtoRequest> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailtoRequest> {
    std::size_t operator()(const corvane::MailtoRequest& request) const noexcept;
};
