#pragma once
// The plain value that everything which sends or saves mail hands to the library. The composer
// turns it into bytes; the sender submits those to allRecipients() after validateAddresses().
#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MIME/MailAddress.h"
#include "MIME/MailError.h"
#include "MIME/OutgoingAttachment.h"
#include "Support/Date.h"

namespace corvane {

struct OutgoingMessage {
    MailAddress from;  // its email is the SMTP envelope sender
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
    std::vector<MailAddress> bcc;  // written into the headers only when a draft is saved
    std::string subject;
    std::string body;  // plain text
    std::optional<std::string> inReplyTo;
    std::vector<std::string> references;  // oldest first
    Date date;
    std::string messageID;  // angle brackets included
    std::vector<OutgoingAttachment> attachments;
    std::optional<std::string> htmlBody;
    std::vector<MailAddress> replyTo;
    // Envelope-only recipients carried over from the outbox; never written into any header.
    std::vector<MailAddress> envelopeBcc;
    // The compose format of a saved draft ("rich", "plain", "markdown").
    std::optional<std::string> draftFormat;

    OutgoingMessage() = default;
    // Without a Message-ID one is generated from the sender's domain (lower-cased), or the
    // composer's local domain when the sender has none. replyTo and envelopeBcc start empty,
    // draftFormat absent.
    OutgoingMessage(MailAddress from, std::vector<MailAddress> to, std::vector<MailAddress> cc,
                    std::vector<MailAddress> bcc, std::string subject, std::string body,
                    std::optional<std::string> inReplyTo, std::vector<std::string> references,
                    Date date, std::optional<std::string> messageID = std::nullopt,
                    std::vector<OutgoingAttachment> attachments = {},
                    std::optional<std::string> htmlBody = std::nullopt);

    // "<" + fresh lower-case UUID + "@" + domain + ">" (the local domain when domain is empty).
    static std::string makeMessageID(std::string_view domain);

    // The addresses of to, cc, bcc and envelopeBcc in this order; of those equal when
    // lower-cased only the first spelling is kept. Sender and replyTo are not recipients.
    std::vector<std::string> allRecipients() const;

    // The envelope checks on the sender, To, Cc, Bcc, Reply-To and envelope Bcc, in this order;
    // fails with MailError::ProtocolError for the first bad address.
    std::expected<void, MailError> validateAddresses() const;

    friend bool operator==(const OutgoingMessage&, const OutgoingMessage&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::OutgoingMessage> {
    std::size_t operator()(const corvane::OutgoingMessage& message) const noexcept;
};
