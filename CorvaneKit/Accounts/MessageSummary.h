#pragma once
// The header summary of one message: what list rows, rules, threads, search, notifications and
// the MCP tools need without the body. A sync keeps one per message of a mailbox, so the record is
// compact: the mailbox path and the subject shared, address lists, References and attachment names packed into
// one block each, the flags in one word, and the parts most messages lack (In-Reply-To, list
// headers, labels) behind one pointer each, In-Reply-To with its text in the one block.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/FlagList.h"
#include "Accounts/ListHeaders.h"
#include "MIME/AddressList.h"
#include "MIME/MailAddress.h"
#include "Support/Date.h"
#include "Support/HeapOptional.h"
#include "Support/Json.h"
#include "Support/OptionalText.h"
#include "Support/SharedText.h"
#include "Support/TextList.h"
#include "Support/Uuid.h"

namespace corvane {

struct MessageSummary {
    std::uint32_t uid = 0;
    // The members of byte alignment fill the word the UID starts (16 bytes less a summary than
    // among the 8-byte ones): a sync keeps one summary per message.
    bool hasAttachments = false;
    std::optional<Uuid> accountID;  // set where summaries of several accounts are mixed
    SharedText mailbox;             // the mailbox's path, one copy for the summaries of a mailbox
    // Shared by every copy: a summary is copied on its way to rows, selections and the reader,
    // and a sender may make the subject megabytes long.
    SharedText subject;
    AddressList from;
    AddressList to;
    AddressList cc;
    Date date{};
    std::optional<std::string> messageID;
    OptionalText inReplyTo;
    FlagList flags;  // as received or as last set
    std::int64_t size = 0;
    std::string snippet;
    std::optional<TextList> references;
    HeapOptional<ListHeaders> listInfo;
    std::optional<TextList> attachmentNames;
    HeapOptional<std::vector<std::string>> labels;

    // The separator of the parts of a message key (U+001F).
    static constexpr char keySeparator = '\x1F';

    // mailbox, U+001F, uid in decimal.
    std::string baseID() const;
    // The account's UUID text, U+001F, mailbox, U+001F, uid.
    std::string accountScopedID(const Uuid& account) const;
    // The account-scoped key when `accountID` is present, else the mailbox-scoped one.
    std::string id() const;
    // The UID a message key ends in; nullopt for a key without one.
    static std::optional<std::uint32_t> uidInKey(std::string_view key);

    // Some flag equals `flag` ignoring letter case.
    bool hasFlag(std::string_view flag) const;
    bool isSeen() const { return hasFlag("\\Seen"); }
    bool isFlagged() const { return hasFlag("\\Flagged"); }
    bool isAnswered() const { return hasFlag("\\Answered"); }
    bool isDraft() const { return hasFlag("\\Draft"); }
    bool isDeleted() const { return hasFlag("\\Deleted"); }
    // Removes `flag` in every letter case, then appends it as given when `on`.
    void setFlag(std::string_view flag, bool on);

    // "(no sender)", else the first sender's name when present (even empty), else its address.
    std::string senderName() const;
    // A copy with `accountID` replaced.
    MessageSummary tagged(std::optional<Uuid> account) const;
    // The intents' free-text filter: every space-separated word of `search` occurs, ignoring
    // case and diacritics, in the subject, the snippet or a From/To/Cc entry.
    bool matches(std::string_view search) const;

    // The order of message lists: the later date first, equal dates by the higher UID. Summaries
    // equal in both stay as they are under a stable sort.
    static bool newestFirst(const MessageSummary& a, const MessageSummary& b);

    friend bool operator==(const MessageSummary&, const MessageSummary&) = default;
};

// An object keyed by the field names; absent optionals left out. The date follows the
// document's JsonOptions (the mail cache writes seconds since 1970).
template <>
struct JsonCodec<MessageSummary> {
    static void write(const JsonWriter& out, const MessageSummary& value);
    static JsonResult<MessageSummary> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MessageSummary> {
    std::size_t operator()(const corvane::MessageSummary& value) const noexcept;
};
