#pragma once
// What the header above one message shows: the sender's name and address, the one-line summary
// of the recipients, the details grid it opens, the star's state and the "More actions" menu. All
// of it is derived from the message and the accounts each time it is drawn; once the body is in,
// the parsed message's lists win over the summary's, even when they are empty.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Accounts/MailAccount.h"
#include "Accounts/MessageSummary.h"
#include "MIME/MailAddress.h"
#include "Support/Date.h"

namespace corvane {

struct ParsedMessage;
struct ReaderMessageActions;

struct MessageHeader {
    struct Row {
        std::string label;
        std::string value;
        friend bool operator==(const Row&, const Row&) = default;
    };
    // One entry of the "More actions" menu: an action's id ("replyAll", "forward", "toggleQuotes",
    // "openInWindow", "copySenderAddress") and title, or a divider (both empty).
    struct MenuItem {
        std::string id;
        std::string title;
        friend bool operator==(const MenuItem&, const MenuItem&) = default;
    };

    std::vector<MailAddress> senders;
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
    Date date{};
    bool flagged = false;

    static MessageHeader make(const MessageSummary& summary, const ParsedMessage* parsed);

    const MailAddress* firstSender() const { return senders.empty() ? nullptr : &senders.front(); }
    // The display name, else the address, else "(no sender)".
    std::string senderName() const;
    // The avatar's name: the display name, else the address, else "?".
    std::string avatarName() const;

    // "to " and the names of `to`, then " · cc " and the names of `cc`; either part only when
    // its list has addresses.
    static std::string recipientLine(const std::vector<MailAddress>& to, const std::vector<MailAddress>& cc,
                                     const std::set<std::string>& ownAddresses);
    // "me" for one of the accounts' own addresses (any case), else the display name when there is
    // one (even an empty one), else the address; joined with ", ".
    static std::string recipientNames(const std::vector<MailAddress>& addresses,
                                      const std::set<std::string>& ownAddresses);
    // The accounts' own addresses, lower-cased (their other sending identities are not "me").
    static std::set<std::string> ownAddresses(const std::vector<MailAccount>& accounts);

    // The details grid: From, To, Cc (when not empty), Reply-To (when the body says so), Date and
    // Mailbox (with the account's address when the account is known). `fullDate` is the date as
    // the locale writes it in full.
    std::vector<Row> details(const MessageSummary& summary, const ParsedMessage* parsed,
                             const std::optional<MailAccount>& account, const std::string& fullDate) const;

    // The "More actions" menu for the actions offered; empty when none of Reply All, Forward,
    // the quote toggle and Open in New Window is, so the menu is left out.
    static std::vector<MenuItem> menu(const ReaderMessageActions& actions);
};

}  // namespace corvane
