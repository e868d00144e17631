#pragma once
// One queued outgoing message: everything needed to build it again at sending time, the context
// of the message it answers, what should happen after sending, when it is due, its state and its
// attempt count. A plain value shared by the app and the background helper through the outbox
// file; the queue operations on a list of them live with the outbox.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Accounts/ComposeFormat.h"
#include "MIME/MailAddress.h"
#include "MIME/OutgoingAttachment.h"
#include "MIME/OutgoingMessage.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct OutboxItem {
    // Waiting for its send time: the only state in which a sender may pick it up.
    struct Scheduled {
        friend bool operator==(const Scheduled&, const Scheduled&) = default;
    };
    // Claimed by a sender, the send under way.
    struct Sending {
        // The background helper claimed it rather than the app: a send cut short then names the
        // one that stopped. Written as "helper": true in the case's object, only when set.
        bool byHelper = false;
        friend bool operator==(const Sending&, const Sending&) = default;
    };
    // Sending stopped; waits for the user to retry, reschedule, edit or discard it.
    struct Failed {
        std::string reason;  // shown to the user
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    using Status = std::variant<Scheduled, Sending, Failed>;

    // The reason given to an item whose status this version cannot read: the only sign that a
    // newer version wrote it. It stays in the outbox, never sent on its own.
    static constexpr std::string_view kNewerVersionReason =
        "This message was saved by a newer version of Corvane. Check it, then send it again.";

    Uuid id;         // stays the same across retries, reschedules and edits
    Uuid accountID;  // the account the message is sent from
    std::string to;  // address-list texts as typed; parsed only when needed
    std::string cc;
    std::string bcc;
    std::string subject;
    std::string body;  // plain text
    std::optional<std::string> inReplyTo;
    std::vector<std::string> references;
    std::string messageID;  // fixed when the item is made: every attempt sends the same id
    std::vector<OutgoingAttachment> attachments;
    std::optional<std::string> replyMailbox;   // mailbox of the answered message
    std::optional<std::uint32_t> replyUID;     // its UID there; flagged answered after the send
    bool archiveOriginal = false;              // move the answered message out after the send
    bool savedAsDraft = false;                 // a Drafts copy exists; the send removes it
    std::optional<std::int64_t> followUpDays;  // remind after this many days without an answer
    Date created{};
    Date sendAt{};             // due time; for an immediate send the end of the undo delay
    bool isScheduled = false;  // the user chose the send time
    Status status = Scheduled{};
    std::int64_t attempts = 0;  // claims since queued or last reset
    std::optional<std::string> htmlBody;
    std::optional<MailAddress> fromAddress;  // a chosen identity; absent: the account's address
    std::optional<std::vector<MailAddress>> replyTo;
    std::optional<std::vector<MailAddress>> envelopeBcc;  // the identity's always-Bcc
    // Raw value of the compose format. Kept as text so that a value of a newer version survives
    // a load and save here; composeFormat() gives the known ones.
    std::optional<std::string> format;
    std::optional<std::string> composeSource;  // Markdown source, for reopening the item
    std::optional<std::string> retryNote;      // why it has not gone yet, or when it will be tried

    OutboxItem() = default;
    // The first 21 fields; the later ones start absent.
    OutboxItem(Uuid id, Uuid accountID, std::string to, std::string cc, std::string bcc, std::string subject,
               std::string body, std::optional<std::string> inReplyTo, std::vector<std::string> references,
               std::string messageID, std::vector<OutgoingAttachment> attachments,
               std::optional<std::string> replyMailbox, std::optional<std::uint32_t> replyUID,
               bool archiveOriginal, bool savedAsDraft, std::optional<std::int64_t> followUpDays,
               Date created, Date sendAt, bool isScheduled, Status status, std::int64_t attempts);

    // The status is `scheduled` (whether or not the user chose the time).
    bool isWaiting() const { return std::holds_alternative<Scheduled>(status); }
    bool isSending() const { return std::holds_alternative<Sending>(status); }

    // The format as a known case; nothing when absent or not one this version knows.
    std::optional<ComposeFormat> composeFormat() const;

    // The addresses of to, then cc, then bcc; duplicates kept.
    std::vector<MailAddress> recipients() const;
    // Nothing when the item may be queued, else the text to show: "Add at least one recipient."
    // or the first implausible address between curly quotes.
    std::optional<std::string> validationError() const;
    // The message to submit, from the account's own address (unless a chosen identity is set)
    // and the moment of sending.
    OutgoingMessage outgoingMessage(const MailAddress& from, Date date) const;

    friend bool operator==(const OutboxItem&, const OutboxItem&) = default;
};

// {"scheduled":{}}, {"sending":{}}, {"failed":{"_0":reason}}. Strict: anything else fails.
template <>
struct JsonCodec<OutboxItem::Status> {
    static void write(const JsonWriter& out, const OutboxItem::Status& status);
    static JsonResult<OutboxItem::Status> read(const JsonReader& in);
};

// Every field under its own name, absent optionals left out. Reading: id, accountID and
// messageID required; the texts, lists and flags default to empty; created to the moment of
// reading and sendAt to created; a status that does not read makes the item failed with
// kNewerVersionReason; any other value of the wrong form makes the item unreadable.
template <>
struct JsonCodec<OutboxItem> {
    static void write(const JsonWriter& out, const OutboxItem& item);
    static JsonResult<OutboxItem> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::OutboxItem> {
    std::size_t operator()(const corvane::OutboxItem& item) const noexcept;
};
