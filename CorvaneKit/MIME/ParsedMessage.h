#pragma once
// The reading-side form of one received message: its top-level header fields, the addresses and
// identifiers the rest of the system needs, at most one plain-text and one HTML body, and its
// attachments. Built from raw RFC 5322 bytes and never refused: any byte sequence gives a record,
// possibly with empty fields.
#include "MIME/MailAddress.h"
#include "MIME/MailAttachment.h"
#include "MIME/MessageHeaders.h"
#include "Support/Date.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct MIMEPart;

struct ParsedMessage {
    // Every header field of the top-level entity, in message order.
    MessageHeaders headers;
    // "Subject" with encoded words decoded; empty when there is none.
    std::string subject;
    std::vector<MailAddress> from;     // the first "From" field
    std::vector<MailAddress> to;       // every "To" field, in header order
    std::vector<MailAddress> cc;       // every "Cc" field, in header order
    std::vector<MailAddress> replyTo;  // the first "Reply-To" field
    // The first "Date" field; absent when missing or unreadable.
    std::optional<Date> date;
    // Identifiers keep their angle brackets. messageID is absent only when there is no field.
    std::optional<std::string> messageID;
    std::optional<std::string> inReplyTo;
    std::vector<std::string> references;
    // Every collected text part joined with "\n\n"; absent when none was collected.
    std::optional<std::string> textBody;
    // Every collected HTML part joined with "<hr>"; absent when none was collected.
    std::optional<std::string> htmlBody;
    // Every part that is not a body, in tree order. A multipart nested too deep to be split comes
    // whole, as "part.eml" of type message/rfc822.
    std::vector<MailAttachment> attachments;

    ParsedMessage() = default;
    // Parses raw message bytes (text/plain assumed when the top level declares no type).
    explicit ParsedMessage(std::string_view data);
    explicit ParsedMessage(std::span<const std::uint8_t> bytes);
    // Assembles the record from an already parsed top-level part.
    explicit ParsedMessage(const MIMEPart& root);

    // The bodies and attachments found while walking the tree.
    struct Collection {
        std::vector<std::string> texts;
        std::vector<std::string> htmls;
        std::vector<MailAttachment> attachments;
        // Parts visited, each counted once per visit (tests check that none is walked twice).
        std::size_t partsWalked = 0;
    };
    // Walks one part (with its dotted path, "1" for the top level) and appends what it finds.
    static void collectParts(const MIMEPart& part, const std::string& path, Collection& collection);

    // The text body when it holds more than white space, else the HTML body as text, else "".
    std::string plainText() const;
    // The attachments to list under the message: all but those the HTML shows through "cid:".
    std::vector<MailAttachment> visibleAttachments() const;
    // The addresses of every "Bcc" field (drafts reopened from the Drafts folder carry them).
    std::vector<MailAddress> bcc() const;
    // The HTML body sanitised, then with cid: images embedded as data: URLs; absent without HTML.
    std::optional<std::string> safeHTML() const;
    // The HTML body with cid: images embedded, not sanitised; absent without HTML.
    std::optional<std::string> htmlWithInlineImages() const;

    // The bracketed identifiers of a header value, in order, duplicates kept; white space inside
    // the brackets is dropped and an unfinished identifier is discarded.
    static std::vector<std::string> messageIDs(std::string_view headerValue);
    // The first bracketed identifier of a header value; without one, the value trimmed (so a
    // Message-ID written without brackets is kept as written).
    static std::string firstMessageID(std::string_view headerValue);

    friend bool operator==(const ParsedMessage&, const ParsedMessage&) = default;

private:
    // The fields read from the top-level header fields (all but `headers` itself).
    void readFields(const MessageHeaders& fields);
    // textBody, htmlBody and attachments from the tree.
    void collectBodies(const MIMEPart& root);
};

}  // namespace corvane
