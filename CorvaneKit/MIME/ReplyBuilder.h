#pragma once
// First drafts for answering or passing on a received message: recipients, subject, threading
// headers and a plain-text body that quotes or embeds the message. Pure functions on values.
#include "MIME/MailAddress.h"
#include "Support/Date.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct ParsedMessage;

struct ReplyBuilder {
    struct Draft {
        std::vector<MailAddress> to;
        std::vector<MailAddress> cc;  // reply-all only
        std::string subject;          // with its "Re:" or "Fwd:" prefix
        std::string body;             // plain text, LF line ends
        std::optional<std::string> inReplyTo;
        std::vector<std::string> references;

        friend bool operator==(const Draft&, const Draft&) = default;
    };

    // A reply (to everyone with `all`) to `message`; `myAddresses` are the user's own addresses,
    // which are left out of the copy recipients and, when possible, of the recipients.
    static Draft reply(const ParsedMessage& message, bool all, const std::vector<std::string>& myAddresses);
    // A forward: no recipients, the message's header fields and plain text in the body.
    static Draft forward(const ParsedMessage& message);

    // Each line gets "> " in front, or ">" when it is empty or already quoted.
    static std::string quote(std::string_view text);
    // "Tue, 15 Dec 2026 at 19:26" in the current time zone; "" when absent.
    static std::string attributionDate(std::optional<Date> date);
    // `subject` trimmed, with `prefix` ("Re:" or "Fwd:") and a space in front unless it already
    // carries a reply (for "Re:") or forward prefix.
    static std::string prefixedSubject(std::string_view subject, std::string_view prefix);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ReplyBuilder::Draft> {
    std::size_t operator()(const corvane::ReplyBuilder::Draft& draft) const noexcept;
};
