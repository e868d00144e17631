/*
 * Turns the messages in the reader and the store's present state into the subject, meta line and
 * pills, and undoes the state behind a pill when asked. make settles the texts, then calls
 * makePills. For a pile or a snooze, remove repeats the lookup that produced the pill, so no entry
 * has to be kept between drawing and clicking. An empty message list ends all three early, and
 * snoozeOf relies on that.
 */
#include "Reading/core/ReaderTitle.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "MailStore/core/MailStore.h"
#include "MessageList/AccountPalette.h"
#include "MessageList/GmailLabelPalette.h"
#include "Support/ShortTime.h"

namespace corvane {

namespace {

std::string accountTitle(const MailAccount& account) { return account.name.empty() ? account.email : account.name; }

// "Dec 18, 2026, 2:05 PM" in the United States: the locale's abbreviated date and short time.
std::string snoozeTime(Date date) { return localDate(date, "yMMMd") + ", " + shortTime(date); }

// "Work/Clients" gives "Clients". A trailing slash, as in "Work/", would leave nothing to show, so
// the whole label is returned instead.
std::string labelLeaf(const std::string& label) {
    const auto slash = label.find_last_of('/');
    const auto leaf = slash == std::string::npos ? label : label.substr(slash + 1);
    return leaf.empty() ? label : leaf;
}

// Searches only the snoozes of the account that holds the last message, and the first message with
// an entry there wins. `messages` must not be empty, as back() is read unchecked. `account` is
// written only once that account's book is found, so it means something only when an entry comes
// back. Entries whose time has passed are returned too; callers compare `until` with now.
std::optional<SnoozeEntry> snoozeOf(const std::vector<MessageSummary>& messages, const MailStore& store, Uuid* account) {
    const auto ref = store.ref(messages.back());
    if (!ref) return std::nullopt;
    const auto book = store.snoozes().find(ref->accountID);
    if (book == store.snoozes().end()) return std::nullopt;
    *account = ref->accountID;
    for (const auto& message : messages)
        if (auto entry = book->second.entry(message)) return entry;
    return std::nullopt;
}

std::optional<PileEntry> pileOf(const std::vector<MessageSummary>& messages, const MailStore& store) {
    for (const auto& message : messages)
        if (auto entry = store.books().piles.entry(message)) return entry;
    return std::nullopt;
}

}  // namespace

// INBOX is matched in any letter case, but only as the whole path: "inbox" gives "Inbox", while
// "INBOX.Archive" gives "Archive", because a dot separates parts just as a slash does.
std::string ReaderTitle::mailboxName(const std::string& path) {
    std::string upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (upper == "INBOX") return "Inbox";
    std::string last;
    std::string part;
    // The added slash closes the final part, which would otherwise never reach `last`. Empty parts
    // are skipped, so "Work//" still gives "Work", and a path made only of separators comes back
    // unchanged.
    for (const char c : path + "/") {
        if (c == '/' || c == '.') {
            if (!part.empty()) last = part;
            part.clear();
        } else {
            part += c;
        }
    }
    return last.empty() ? path : last;
}

std::string ReaderTitle::senders(const std::vector<MessageSummary>& messages) {
    std::vector<std::string> names;
    for (const auto& message : messages) {
        if (message.from.empty()) continue;
        const auto& from = message.from.front();
        const auto name = from.name.value_or(from.email);
        // Compares the shown names, not the addresses, so two addresses under one name are listed
        // once.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

std::vector<ReaderPill> ReaderTitle::makePills(const std::vector<MessageSummary>& messages, const MailStore& store, Date now) {
    std::vector<ReaderPill> out;
    if (messages.empty()) return out;
    const auto& last = messages.back();
    if (store.accounts().size() >= 2)
        if (const auto account = store.account(last)) {
            const auto slot = store.colorIndex(account->id);
            out.push_back({"account", accountTitle(*account), "", slot, "",
                           account->email + " · " + std::string(AccountPalette::ink(slot).name), false});
        }
    if (const auto entry = pileOf(messages, store)) {
        const bool later = entry->kind == PileKind::replyLater;
        const std::string text = later ? "Reply Later" : "Set Aside";
        out.push_back({"pile", text, later ? "arrowshape.turn.up.left.circle" : "tray.and.arrow.down", std::nullopt,
                       later ? "replyLater" : "setAside", "In " + text + ". Click × to take it out.", true});
    }
    Uuid account;
    // A snooze that has run out gets no pill, even while the store still holds its entry.
    if (const auto entry = snoozeOf(messages, store, &account); entry && entry->until > now)
        out.push_back({"snooze", "Snoozed", "moon.zzz", std::nullopt, "snoozed",
                       "Snoozed until " + snoozeTime(entry->until) + ". Click × to unsnooze.", true});
    // The id carries the full label while the text shows only its leaf, so "A/Clients" and
    // "B/Clients" look alike but stay separate pills, and remove can recover the exact label.
    for (const auto& label : store.gmailLabels(messages))
        out.push_back({"label:" + label, labelLeaf(label), "tag",
                       std::int64_t(GmailLabels::paletteIndex(label, std::nullopt)), "",
                       "Gmail label “" + label + "”. Click × to remove it.", true});
    return out;
}

ReaderTitle ReaderTitle::make(const std::vector<MessageSummary>& messages, const MailStore& store, Date now) {
    ReaderTitle title;
    if (messages.empty()) return title;
    if (messages.size() == 1) {
        const auto& message = messages.front();
        title.subject = message.subject;
        title.meta = mailboxName(message.mailbox);
        if (store.accounts().size() >= 2)
            if (const auto account = store.account(message)) title.meta += " · " + accountTitle(*account);
    } else {
        // The first message with a subject names the conversation, so an empty subject on the
        // opening message doesn't hide a later one.
        const auto named = std::find_if(messages.begin(), messages.end(), [](const MessageSummary& m) { return !m.subject.empty(); });
        if (named != messages.end()) title.subject = named->subject;
        title.metaHelp = senders(messages);
        title.meta = std::to_string(messages.size()) + " messages · " + *title.metaHelp;
    }
    if (title.subject.empty()) title.subject = "(no subject)";
    title.pills = makePills(messages, store, now);
    return title;
}

void ReaderTitle::remove(const std::string& pillID, const std::vector<MessageSummary>& messages, MailStore& store, Date now) {
    if (messages.empty()) return;
    if (pillID == "pile") {
        if (const auto entry = pileOf(messages, store)) store.toggleReplyLater(*entry);
    } else if (pillID == "snooze") {
        Uuid account;
        // Time may have passed since the pill was drawn, so the check from makePills is made again
        // and a snooze that ran out meanwhile is left alone.
        if (const auto entry = snoozeOf(messages, store, &account); entry && entry->until > now)
            store.unsnooze(entry->messageID, account);
    } else if (pillID.starts_with("label:")) {
        // Six is the length of "label:", so "label:Work/Clients" hands the store "Work/Clients".
        store.setGmailLabel(pillID.substr(6), false, messages, true);
    }
}

}  // namespace corvane
