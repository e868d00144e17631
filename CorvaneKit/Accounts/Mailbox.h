#pragma once
// One mailbox (folder) of an IMAP account as the server lists it, with its role and counts.
// `path` stays in the server's modified UTF-7; the display forms decode it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/MailboxListing.h"
#include "Accounts/SpecialUse.h"
#include "Support/Json.h"

namespace corvane {

struct Mailbox {
    std::string path;  // as the server sent it; the mailbox's identity within its account
    std::optional<std::string> delimiter;
    std::vector<std::string> attributes;  // as sent, letter case included
    std::optional<SpecialUse> specialUse;
    std::int64_t unreadCount = 0;
    std::int64_t totalCount = 0;

    Mailbox() = default;
    Mailbox(std::string path, std::optional<std::string> delimiter, std::vector<std::string> attributes,
            std::optional<SpecialUse> specialUse, std::int64_t unreadCount, std::int64_t totalCount);
    // From one LIST entry: the role from the name ("INBOX") and the attributes, counts at 0.
    explicit Mailbox(const MailboxListing& listing);

    // An account's mailbox list from its LIST entries in server order: each entry as above,
    // then the roles found by folder name where no attribute gave them, then the display order.
    static std::vector<Mailbox> fromListings(const std::vector<MailboxListing>& listings);
    // The display order: top-level mailboxes with a role first, by role; then every other by its
    // lower-cased path components. Stable.
    static std::vector<Mailbox> sorted(std::vector<Mailbox> mailboxes);

    const std::string& id() const { return path; }
    // `path` decoded from modified UTF-7.
    std::string decodedPath() const;
    // The decoded path split at every delimiter (empty pieces kept), or the whole decoded path
    // when there is no delimiter.
    std::vector<std::string> components() const;
    // "Inbox" for the inbox role, else the last path component, each control character in it a
    // space: the name as a title shows it.
    std::string displayName() const;
    // Components less one, for the sidebar's indent.
    std::int64_t depth() const;
    // False when an attribute is "\Noselect" or "\NonExistent" in any letter case.
    bool isSelectable() const;

    friend bool operator==(const Mailbox&, const Mailbox&) = default;
};

// path, attributes, unreadCount, totalCount always; delimiter and specialUse when present.
template <>
struct JsonCodec<Mailbox> {
    static void write(const JsonWriter& out, const Mailbox& value);
    static JsonResult<Mailbox> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::Mailbox> {
    std::size_t operator()(const corvane::Mailbox& value) const noexcept;
};
