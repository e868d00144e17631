/*
 * Turns a set of row ids into menu entries and later carries out the chosen one. Both steps
 * resolve the ids by the same order of tests: a lone group id gives the group's menu, two or more
 * ids the selection's, and otherwise the conversation holding the id is used. The action strings
 * are the link between the functions that build and those that perform, so a name changed in one
 * has to change in the other. Some commands hand their conversation or group straight to the
 * store; the rest set the store's selection first and then call a command that works on it.
 */
#include "List/core/ListMenu.h"

#include <algorithm>

#include "List/core/SenderMenus.h"
#include "List/core/SnoozeMenuItems.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/BulkPlan.h"

namespace corvane {

namespace {

// Compares the message's mailbox path with that of the special mailbox in the same account. A
// message without a mailbox reference, one that resolves to the virtual account, or an account
// without such a mailbox gives false.
bool inOwnSpecial(const MailStore& store, const MessageSummary& message, SpecialUse use) {
    const auto ref = store.ref(message);
    if (!ref || ref->accountID == MailboxRef::virtualAccountID()) return false;
    const auto special = store.specialMailbox(use, ref->accountID);
    return special && special->path == ref->path;
}

// The returned pointer is valid only as long as the caller keeps `hold`, which shares ownership of
// the conversation. Only the first id is looked up, as both callers have already dealt with two or
// more.
const MessageThread* conversationFor(const ListRows& rows, const std::set<std::string>& ids, SharedThread& hold) {
    if (ids.empty()) return nullptr;
    hold = rows.threadContaining(*ids.begin());
    return hold ? hold.get() : nullptr;
}

// Null unless the set is exactly one group id, so a group row selected together with other rows
// gets the selection's menu. The pointer leads into `rows` and lasts no longer than the group
// there.
const SenderGroup* groupFor(const ListRows& rows, const std::set<std::string>& ids) {
    if (ids.size() != 1 || !SenderGroup::isGroupID(*ids.begin())) return nullptr;
    return rows.group(*ids.begin());
}

// The conversations the rows stand for: a group's all, a conversation once.
std::vector<MessageThread> threadsOf(const ListRows& rows, const std::set<std::string>& ids) {
    std::vector<MessageThread> threads;
    // Stops a conversation from being listed twice when its group and its own row are both
    // selected: a group of three plus one of those three gives three conversations, not four.
    std::set<std::string> seen;
    auto add = [&](const SharedThread& thread) {
        if (thread && seen.insert(thread->id()).second) threads.push_back(*thread);
    };
    for (const auto& id : ids) {
        if (const auto* group = rows.group(id)) {
            for (const auto& thread : group->threads) add(thread);
        } else if (!SenderGroup::isGroupID(id)) {
            // Reached only for ids that are not group ids, so a group id `rows` doesn't know adds
            // nothing. A lookup that finds no conversation is dropped by the null test in `add`.
            add(rows.threadContaining(id));
        }
    }
    return threads;
}

ListMenuEntry item(std::string action, std::string title, bool enabled = true, bool destructive = false) {
    return {.action = std::move(action), .title = std::move(title), .enabled = enabled, .destructive = destructive};
}
// An entry with every field at its default. conversationMenu compares its last entry with this
// value to avoid two dividers in a row.
ListMenuEntry divider() { return {}; }

std::vector<ListMenuEntry> conversationMenu(MailStore& store, const MessageThread& thread) {
    const auto& latest = thread.latest();
    // Guards each `latest.from.front()` below, which would be undefined on an empty list.
    const bool hasSender = !latest.from.empty();
    const auto pile = store.books().piles.kindForAnyOf(thread.messages);
    std::vector<ListMenuEntry> menu{
        thread.unreadCount() > 0 ? item("read", "Mark as Read") : item("unread", "Mark as Unread"),
        item("star", latest.isFlagged() ? "Unstar" : "Star"),
        item("pin", store.books().pinBook.isPinned(thread) ? "Unpin" : "Pin"),
        divider(),
        item("archive", "Archive"),
        // Named after the conversation that was right-clicked, whatever else is selected.
        item("trash", ListMenu::inOwnTrash(store, latest) ? "Delete Permanently…" : "Move to Trash", true, true),
        item("move", "Move to Folder…"),
    };
    if (const auto owner = store.account(latest); owner && MailStore::isGmailAccount(*owner))
        menu.push_back(item("label", "Label…"));
    // In the account's own Junk the single way offered is back out; elsewhere there are one or two
    // ways in, since blocking needs a sender to block.
    if (ListMenu::inOwnJunk(store, latest)) {
        menu.push_back(item("notJunk", "Not Junk"));
    } else {
        menu.push_back(item("junk", "Move to Junk"));
        if (hasSender) menu.push_back(item("junkBlock", "Move to Junk and Block Sender"));
    }
    menu.push_back(divider());
    // The parent entry carries no action of its own. The actions in its submenu come back through
    // performConversation, which offers them to SnoozeMenuItems::perform.
    menu.push_back(
        {.title = "Snooze", .enabled = store.canSnooze(thread), .submenu = SnoozeMenuItems::entries(store)});
    // Both titles share one action because performConversation toggles the pile. Pin, star and
    // mute work the same way, while read and VIP use a separate action for each direction.
    menu.push_back(item("replyLater", pile == PileKind::replyLater ? "Remove from Reply Later" : "Reply Later"));
    menu.push_back(item("setAside", pile == PileKind::setAside ? "Remove from Set Aside" : "Set Aside"));
    menu.push_back(item("mute", store.books().muteBook.isMuted(thread) ? "Unmute" : "Mute"));
    menu.push_back(divider());
    // Without a sender this block adds nothing and the menu still ends in the divider just pushed,
    // which is why the next divider is added only after a check.
    if (hasSender) {
        const bool vip = store.vips().contains(latest.from.front());
        menu.push_back(item(vip ? "unvip" : "vip", vip ? "Remove Sender from VIPs" : "Add Sender to VIPs"));
        menu.push_back({.title = "Move to Tab", .submenu = SenderMenus::moveToTab(latest.from.front())});
        menu.push_back({.title = "Screener", .submenu = SenderMenus::screener(latest.from.front(), store.books().screenerBook)});
        if (store.unsubscribeMethod(latest)) menu.push_back(item("unsubscribe", "Unsubscribe…"));
    }
    // The organizing part: To Reply's own commands where they apply, and a rule started from the
    // conversation.
    if (menu.back() != divider()) menu.push_back(divider());
    // Either condition is enough, so the entries also stand in the To Reply mailbox for a
    // conversation that needsReply turns down.
    if (store.needsReply(thread) || store.selectedMailbox() == MailStore::toReply()) {
        menu.push_back(item("noReplyNeeded", "Doesn’t Need a Reply"));
        if (hasSender) {
            const auto& sender = latest.from.front();
            menu.push_back(
                {.title = "Never Needs a Reply",
                 .submenu = {item("neverReplySender", "From " + (sender.name ? *sender.name : sender.email)),
                             item("neverReplyDomain", "From Anyone at " + sender.domain())}});
        }
    }
    menu.push_back(item("createRule", "Create Rule from Selection…"));
    return menu;
}

std::vector<ListMenuEntry> selectionMenu(MailStore& store, const ListRows& rows, const std::set<std::string>& ids) {
    // Each conversation's own mailbox decides, so the unified Junk folder offers "Not Junk" too.
    const auto threads = threadsOf(rows, ids);
    // The emptiness test matters because all_of is true for an empty range, which would offer "Not
    // Junk" when no id resolved to a conversation. With two of three conversations in Junk the
    // entry is "Move to Junk".
    const bool allJunk = !threads.empty() && std::ranges::all_of(threads, [&](const MessageThread& thread) {
        return ListMenu::inOwnJunk(store, thread.latest());
    });
    std::vector<ListMenuEntry> menu{item("archive", "Archive"), item("trash", "Move to Trash", true, true),
                                    item("move", "Move to Folder…")};
    // One message in a Gmail account is enough to offer labels, whereas the junk test needs all
    // conversations to agree.
    const bool gmail = std::ranges::any_of(BulkPlan::messages(threads), [&](const MessageSummary& message) {
        const auto owner = store.account(message);
        return owner && MailStore::isGmailAccount(*owner);
    });
    if (gmail) menu.push_back(item("label", "Label…"));
    menu.insert(menu.end(), {allJunk ? item("notJunk", "Not Junk") : item("junk", "Move to Junk"), divider(),
                             item("toggleRead", "Mark as Read"), item("toggleStar", "Star"),
                             item("pin", "Pin"), item("mute", "Mute"), divider(), item("snooze", "Snooze…")});
    return menu;
}

// With nothing unread, "Mark All as Read" stays in the menu but is disabled. The number after
// "Archive All" counts conversations, not messages: three conversations of two messages each show
// 3.
std::vector<ListMenuEntry> groupMenu(MailStore& store, const SenderGroup& group) {
    const bool unread = std::ranges::any_of(group.threads, [](const SharedThread& thread) { return thread->unreadCount() > 0; });
    return {item("toggleGroup", group.expanded ? "Collapse" : "Expand"),
            divider(),
            item("markAllRead", "Mark All as Read", unread),
            item("archiveAll", "Archive All (" + std::to_string(group.threads.size()) + ")"),
            item("moveAll", "Move All to Folder…"),
            divider(),
            item("ungroup", "Don't Group " + std::string(store.inboxTab().title()) + " by Sender")};
}

void selectLatest(MailStore& store, const MessageThread& thread) { store.updateSelection({thread.latest().id()}); }

// The two directions differ. Marking read flags each unseen message, while marking unread touches
// only the newest: with five messages of which two are unseen, "read" sends two ids and "unread"
// sends one.
void markThreadRead(MailStore& store, const MessageThread& thread, bool read) {
    std::set<std::string> ids;
    if (read) {
        for (const auto& message : thread.messages)
            if (!message.isSeen()) ids.insert(message.id());
    } else {
        ids.insert(thread.latest().id());
    }
    // Nothing is sent to the store when the conversation held no unseen message.
    if (!ids.empty()) store.setFlag("\\Seen", read, ids);
}

// The order of the tests matters. Commands that take the conversation or its sender as an argument
// return before selectLatest, so they leave the user's selection as it was; the ones after it
// depend on the selection.
void performConversation(MailStore& store, const MessageThread& thread, std::string_view action) {
    const auto& latest = thread.latest();
    if (action == "read" || action == "unread") return markThreadRead(store, thread, action == "read");
    if (action == "pin") return store.togglePin(std::vector<MessageThread>{thread});
    if (action == "mute") return store.toggleMute(std::vector<MessageThread>{thread});
    if (action == "replyLater") return store.togglePile(PileKind::replyLater, thread);
    if (action == "setAside") return store.togglePile(PileKind::setAside, thread);
    if ((action == "vip" || action == "unvip") && !latest.from.empty())
        return store.setVIP(latest.from.front().email, action == "vip");
    if (action == "noReplyNeeded") return store.dismissToReply(thread);
    // The rule editor opens over the main window on the rule suggested from the newest message.
    if (action == "createRule") return store.beginRule(thread);
    // A true result means the action was a snooze entry and has been dealt with; false lets the
    // tests below try it. SenderMenus::perform is used in the same way.
    if (SnoozeMenuItems::perform(store, thread, action)) return;
    // The sender's commands change no selection.
    if (!latest.from.empty()) {
        const auto& sender = latest.from.front();
        if (SenderMenus::perform(store, sender, action)) return;
        // One store call serves both entries; the last argument is true when the whole domain is
        // meant.
        if (action == "neverReplySender" || action == "neverReplyDomain")
            return store.skipToReply(sender, action == "neverReplyDomain");
        if (action == "unsubscribe") return store.requestUnsubscribe(latest, nullptr);
    }
    // The store commands below take no conversation, so the newest message must be selected before
    // they run; otherwise they would act on whatever was selected earlier.
    selectLatest(store, thread);
    if (action == "star") store.toggleStar();
    else if (action == "archive") store.archiveSelected();
    else if (action == "trash") store.trashSelected();
    else if (action == "move") store.requestMove(false);
    else if (action == "label")
        store.requestLabels();
    else if (action == "notJunk") store.markSelectionNotJunk();
    else if (action == "junk") store.moveSelectionToJunk(false);
    else if (action == "junkBlock")
        store.moveSelectionToJunk(true);
}

// The selection has to be set first, because performOnSelection passes no ids and relies on what
// the store has selected.
void performSelection(MailStore& store, const std::set<std::string>& ids, std::string_view action) {
    store.updateSelection(ids);
    ListMenu::performOnSelection(store, action);
}

void performGroup(MailStore& store, const SenderGroup& group, std::string_view action) {
    const auto id = group.id();
    if (action == "toggleGroup") return store.toggleGroupExpanded(id);
    if (action == "markAllRead") return store.markSenderGroupRead(id);
    if (action == "archiveAll") return store.archiveSenderGroup(id);
    if (action == "ungroup") return store.setGroupBySender(false, store.inboxTab());
    if (action == "moveAll") {
        // requestMove takes no target, so the group's row becomes the selection first. The other
        // group commands pass the group id or the inbox tab and leave the selection alone.
        store.updateSelection({id});
        store.requestMove(false);
    }
}

}  // namespace

bool ListMenu::inOwnJunk(const MailStore& store, const MessageSummary& message) {
    return inOwnSpecial(store, message, SpecialUse::junk);
}

bool ListMenu::inOwnTrash(const MailStore& store, const MessageSummary& message) {
    return inOwnSpecial(store, message, SpecialUse::trash);
}

// Trash picks between two store commands: trashSelected when the bulk selection is empty,
// trashSelection otherwise. Snooze only sets the flag that opens the bulk snooze choice; no time
// is picked here. An unknown action falls through without effect.
void ListMenu::performOnSelection(MailStore& store, std::string_view action) {
    if (action == "archive") store.archiveBulkSelection();
    else if (action == "trash") store.bulkSelection().empty() ? store.trashSelected() : store.trashSelection();
    else if (action == "move") store.requestMove(false);
    else if (action == "label")
        store.requestLabels();
    else if (action == "notJunk") store.markSelectionNotJunk();
    else if (action == "junk") store.moveSelectionToJunk(false);
    else if (action == "toggleRead") store.toggleReadBulkSelection();
    else if (action == "toggleStar") store.toggleStarBulkSelection();
    else if (action == "pin") store.togglePin();
    else if (action == "mute") store.toggleMute();
    else if (action == "snooze") store.changeListUI([](ListUIState& ui) { ui.bulkSnoozeOpen = true; });
}

bool ListMenu::animated(std::string_view action) {
    // Names are compared whole, so "archive" doesn't cover "archiveAll" and each needs its own
    // place in the list. A new action is not animated until it is added here.
    for (const std::string_view moving :
         {"archive", "trash", "notJunk", "junk", "junkBlock", "mute", "toggleGroup", "archiveAll", "ungroup"})
        if (action == moving) return true;
    return false;
}

// The group test comes before the count, since a group row is also a single id. An empty set, or
// an id without a conversation, gives an empty menu.
std::vector<ListMenuEntry> ListMenu::entries(MailStore& store, const ListRows& rows, const std::set<std::string>& ids) {
    if (const auto* group = groupFor(rows, ids)) return groupMenu(store, *group);
    if (ids.size() >= 2) return selectionMenu(store, rows, ids);
    SharedThread hold;
    if (const auto* thread = conversationFor(rows, ids, hold)) return conversationMenu(store, *thread);
    return {};
}

// Resolves the rows afresh with the same tests as `entries`; if the two orders differed, an action
// could reach the wrong kind of target.
void ListMenu::perform(MailStore& store, const ListRows& rows, const std::set<std::string>& ids, std::string_view action) {
    if (const auto* group = groupFor(rows, ids)) {
        const SenderGroup copy = *group;  // the action may recompute the rows the group lives in
        return performGroup(store, copy, action);
    }
    if (ids.size() >= 2) return performSelection(store, ids, action);
    // Keeps the conversation alive for the whole action, even if the store's work replaces the
    // rows it came from.
    SharedThread hold;
    if (const auto* thread = conversationFor(rows, ids, hold)) performConversation(store, *thread, action);
}

}  // namespace corvane
