/*
 * Gathers what a message's header shows from its summary and, once there is one, its parsed form,
 * then words it as a short recipient line, detail rows and a menu. make() settles which source
 * each field comes from, and the sender and detail methods read the stored result. The recipient
 * texts and the menu depend only on their arguments.
 */
#include "Reading/core/MessageHeader.h"

#include "MIME/ParsedMessage.h"
#include "Reading/core/ReaderMessageActions.h"
#include "Reading/core/ReaderTitle.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::string headerFormatted(const std::vector<MailAddress>& addresses) {
    std::string out;
    for (const auto& address : addresses) {
        if (!out.empty()) out += ", ";
        out += address.displayString();
    }
    return out;
}

}  // namespace

MessageHeader MessageHeader::make(const MessageSummary& summary, const ParsedMessage* parsed) {
    MessageHeader header;
    // A parsed message replaces the summary's address lists whole, even with an empty list; only
    // the date falls back to the summary when the parsed one is missing.
    header.senders = parsed ? parsed->from : summary.from.addresses();
    header.to = parsed ? parsed->to : summary.to.addresses();
    header.cc = parsed ? parsed->cc : summary.cc.addresses();
    header.date = parsed && parsed->date ? *parsed->date : summary.date;
    header.flagged = summary.isFlagged();
    return header;
}

std::string MessageHeader::senderName() const {
    const auto* first = firstSender();
    if (!first) return "(no sender)";
    return first->shownName();
}

// Gives "?" without a sender, so the avatar isn't built from the words "(no sender)".
std::string MessageHeader::avatarName() const { return firstSender() ? senderName() : "?"; }

std::set<std::string> MessageHeader::ownAddresses(const std::vector<MailAccount>& accounts) {
    std::set<std::string> own;
    for (const auto& account : accounts) own.insert(text::lowercased(account.email));
    return own;
}

// `ownAddresses` must be lowercased, as the method above returns it; an own address in capitals
// would never match and "me" wouldn't show.
std::string MessageHeader::recipientNames(const std::vector<MailAddress>& addresses,
                                          const std::set<std::string>& ownAddresses) {
    std::string out;
    for (const auto& address : addresses) {
        if (!out.empty()) out += ", ";
        if (ownAddresses.contains(text::lowercased(address.email)))
            out += "me";
        else
            out += address.name ? *address.name : address.email;
    }
    return out;
}

std::string MessageHeader::recipientLine(const std::vector<MailAddress>& to,
                                         const std::vector<MailAddress>& cc,
                                         const std::set<std::string>& ownAddresses) {
    std::string line;
    if (!to.empty()) line = "to " + recipientNames(to, ownAddresses);
    if (!cc.empty()) {
        // The dot is only put between two parts: "to me, Bea · cc Carl", but just "cc Carl" when
        // nobody is in To.
        if (!line.empty()) line += " \u00B7 ";
        line += "cc " + recipientNames(cc, ownAddresses);
    }
    return line;
}

std::vector<MessageHeader::Row> MessageHeader::details(const MessageSummary& summary,
                                                       const ParsedMessage* parsed,
                                                       const std::optional<MailAccount>& account,
                                                       const std::string& fullDate) const {
    // From and To are always listed, even when empty, while Cc and Reply-To get a row only when
    // they hold something.
    std::vector<Row> rows{{"From", headerFormatted(senders)}, {"To", headerFormatted(to)}};
    if (auto copied = headerFormatted(cc); !copied.empty()) rows.push_back({"Cc", std::move(copied)});
    // Reply-To is read from the parsed message because the header doesn't store it, so the row is
    // absent until the message is parsed.
    if (parsed && !parsed->replyTo.empty()) rows.push_back({"Reply-To", headerFormatted(parsed->replyTo)});
    rows.push_back({"Date", fullDate});
    auto mailbox = ReaderTitle::mailboxName(summary.mailbox);
    if (account) mailbox += " \u00B7 " + account->email;
    rows.push_back({"Mailbox", std::move(mailbox)});
    return rows;
}

std::vector<MessageHeader::MenuItem> MessageHeader::menu(const ReaderMessageActions& actions) {
    // With none of these four actions the menu is empty, so "Copy Sender Address" never stands
    // alone.
    if (!actions.replyAll && !actions.forward && !actions.toggleQuotes && !actions.openInWindow) return {};
    std::vector<MenuItem> items;
    if (actions.replyAll) items.push_back({"replyAll", "Reply All"});
    if (actions.forward) items.push_back({"forward", "Forward"});
    if (actions.toggleQuotes) {
        // An empty item, without id or title, sets off the group that follows. It is added inside
        // the condition so that an absent group leaves no divider behind.
        items.push_back({});
        items.push_back({"toggleQuotes", actions.quotesShown ? "Hide Quoted Text" : "Show Quoted Text"});
    }
    if (actions.openInWindow) {
        items.push_back({});
        items.push_back({"openInWindow", "Open in New Window"});
    }
    items.push_back({});
    items.push_back({"copySenderAddress", "Copy Sender Address"});
    return items;
}

}  // namespace corvane
