/*
 * Builds the Message menu's rows from the mail store and runs the row a person picks. refresh()
 * works out a few facts about the selection, the open message and the app lock, turns them into
 * titles and states, and hands the numbered list to setRows(). trigger() rebuilds that list first
 * and goes on only if the row is still enabled; commands the toolbar shares go to the toolbar's
 * callback, the reader's to another, and the remainder mostly straight to the store. The callbacks
 * in services_ may be empty, so each is tested before its call.
 */
#include "MainWindow/qt/MessageMenuItems.h"

#include <algorithm>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Accounts/PileKind.h"
#include "Kit/qt/AppLockObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/MenuItemRows.h"
#include "Surfaces/ShortcutAction.h"

namespace corvane {

namespace {

using namespace MenuItemRows;

QString messageMenuActionTitle(ShortcutAction action) { return QString::fromUtf8(action.title().data(), qsizetype(action.title().size())); }

// The commands the toolbar has too, by the toolbar's identifier.
QString messageMenuToolbarID(const QString& id) {
    // The one command whose name differs between menu and toolbar.
    if (id == QLatin1String("commandBar")) return QStringLiteral("commands");
    for (const char* same : {"reply", "replyAll", "forward", "archive", "delete", "move", "junk", "snooze", "replyLater",
                             "pin", "star", "read"})
        if (id == QLatin1String(same)) return id;
    // Empty tells trigger() to run the command itself.
    return {};
}

}  // namespace

MessageMenuItems::MessageMenuItems(Services services, QObject* parent)
    : MenuCommandList({StoreGroup::accounts, StoreGroup::mailboxes, StoreGroup::selection, StoreGroup::messages,
                       StoreGroup::reader, StoreGroup::requests, StoreGroup::books, StoreGroup::settings,
                       StoreGroup::search},
                      parent),
      services_(std::move(services)) {}

void MessageMenuItems::refresh() {
    auto* store = mailStore();
    // Without a store the menu is emptied, and isEnabled() then answers false for every
    // identifier.
    if (!store) {
        setRows({});
        return;
    }
    // While the app is locked no command reaches the mail.
    const bool active = windowActive() && !AppLockObject::refusesCommands();
    // Three degrees of selection: bulk is a nonempty bulk selection, single is one message without
    // it, hasSelection is either. All need active, so with the window behind or the lock on, the
    // three are false whatever the store holds.
    const bool bulk = active && !store->bulkSelection().empty();
    const auto selected = store->selectedSummary();
    const bool hasSelection = bulk || (active && selected);
    const bool single = active && !bulk && selected;
    const auto& open = store->openMessage();
    // Replying needs the open message already parsed, so these rows can stay off while Archive is
    // on for the same selection.
    const bool canReply = active && !bulk && open && open->parsed;
    const bool showingJunk = store->isJunkMailboxSelected();

    bool starred = false;
    if (bulk) {
        const auto threads = store->selectedThreads(store->listRows());
        // all_of is true of an empty list, hence the test before it. With three threads selected
        // and two starred the title is Star; only with all three starred is it Unstar.
        starred = !threads.empty() && std::ranges::all_of(threads, [](const MessageThread& t) { return t.isFlagged(); });
    } else {
        starred = selected && selected->isFlagged();
    }
    // The same question the toggle asks, so the title says what a click does: in conversation view
    // the conversation's unread messages, not only the selected one's flag.
    const bool unread = hasSelection && (bulk ? store->selectionHasUnread() : store->selectedMessageIsUnread());
    const bool inTrash = !bulk && store->selectionIsInTrash();
    const bool tabs = store->showsInboxTabs();
    const auto tab = store->inboxTab();
    const QString tabName = QString::fromUtf8(tab.title().data(), qsizetype(tab.title().size()));

    // The list is in two parts so that the Label and junk rows, which vary, can be pushed between
    // them; the order here is the order in the menu.
    std::vector<QVariantMap> rows{
        item("commandBar", "Command Bar\u2026", "\u2318K", active),
        separator("sep.window"),
        item("openInWindow", "Open in New Window", "\u2318O",
             single && services_.canOpenInWindow && services_.canOpenInWindow()),
        separator("sep.reply"),
        item("reply", "Reply", "\u2318R", canReply),
        item("replyAll", "Reply All", "\u21E7\u2318R", canReply),
        item("forward", "Forward", "\u21E7\u2318F", canReply),
        separator("sep.move"),
        item("archive", "Archive", "\u2303\u2318A", hasSelection),
        item("delete", inTrash ? "Delete Permanently\u2026" : "Move to Trash", "\u2318\u232B", hasSelection),
        item("move", "Move to Folder\u2026", "\u21E7\u2318M", hasSelection),
        item("copy", "Copy to Folder\u2026", nullptr, hasSelection),
    };
    // Left out altogether, not disabled, without Gmail messages; trigger() then finds no such row
    // and does nothing.
    if (hasSelection && store->selectionHasGmailMessages()) rows.push_back(item("label", "Label\u2026", nullptr, true));
    // One identifier for both directions, so the toolbar gets the same junk command either way;
    // only the title and the test change.
    rows.push_back(showingJunk ? item("junk", "Not Junk", "\u21E7\u2318J", hasSelection)
                               : item("junk", "Move to Junk", "\u21E7\u2318J",
                                      hasSelection && store->canMoveSelectionToJunk()));
    // Groups of items sit in submenus, so the menu fits a window of an ordinary height.
    const QString reading = QStringLiteral("reading");
    const QString viewOptions = QStringLiteral("viewOptions");
    // Some rows don't wait for a selection: Next and Previous need just active, which also keeps
    // the Reading submenu enabled, and Get New Mail needs an account and no lock, but no window in
    // front.
    const std::vector<QVariantMap> rest{
        separator("sep.later"),
        item("snooze", "Snooze\u2026", nullptr, active && store->canSnoozeSelection()),
        item("replyLater", "Reply Later", nullptr, single),
        item("setAside", "Set Aside", nullptr, single),
        item("pin", "Pin", nullptr, hasSelection),
        item("mute", "Mute", nullptr, hasSelection),
        separator("sep.flags"),
        item("star", starred ? "Unstar" : "Star", "\u21E7\u2318L", hasSelection),
        item("read", unread ? "Mark as Read" : "Mark as Unread", "\u21E7\u2318U", hasSelection),
        separator("sep.browse"),
        submenu(reading, "Reading"),
        in(reading, item("next", "Next Message", nullptr, active)),
        in(reading, item("previous", "Previous Message", nullptr, active)),
        in(reading, separator("sep.reader")),
        in(reading, item("toggleQuoted", messageMenuActionTitle(ShortcutAction::toggleQuoted), nullptr,
                         active && canReader(QStringLiteral("toggleQuoted")))),
        in(reading, item("expandAll", messageMenuActionTitle(ShortcutAction::expandAll), nullptr,
                         active && canReader(QStringLiteral("expandAll")))),
        in(reading, item("collapseAll", messageMenuActionTitle(ShortcutAction::collapseAll), nullptr,
                         active && canReader(QStringLiteral("collapseAll")))),
        submenu(viewOptions, "View Options"),
        in(viewOptions, check("conversationView", "Group by Conversation", "\u2325\u2318T", true, store->conversationView())),
        in(viewOptions, check("bubbles", "Conversations as Chat Bubbles", "\u2325\u2318B", true, store->bubbleConversation())),
        in(viewOptions, check("inboxTabs", "Inbox Tabs", nullptr, true, store->splitInbox())),
        in(viewOptions, check("groupBySender", "Group " + tabName + " by Sender", nullptr, tabs,
                              store->listUI().groupedTabs.contains(tab))),
        separator("sep.virtual"),
        item("screener", "The Screener", "\u2325\u23181", true),
        item("outbox", "Outbox", "\u2325\u23182", true),
        separator("sep.mail"),
        item("getNewMail", "Get New Mail", "\u21E7\u2318N", !store->accounts().empty() && !AppLockObject::refusesCommands()),
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    // Numbering comes last, once every row is in the list; a row added after it would keep
    // position 0.
    setRows(placed(std::move(rows)));
}



void MessageMenuItems::trigger(const QString& id) {
    auto* store = mailStore();
    // A stale choice (the item went disabled meanwhile) does nothing.
    refresh();
    // Also covers the toolbar's commands below, which are passed on only while their row here is
    // enabled.
    if (!store || !isEnabled(id)) return;
    if (const auto shared = messageMenuToolbarID(id); !shared.isEmpty()) {
        if (services_.toolbarCommand) services_.toolbarCommand(shared);
        return;
    }
    if (id == QLatin1String("openInWindow")) {
        if (services_.openInWindow) services_.openInWindow();
    } else if (id == QLatin1String("copy")) {
        // Move to Folder went to the toolbar above; the copy uses the store's move request with
        // true.
        store->requestMove(true);
    } else if (id == QLatin1String("label")) {
        store->requestLabels();
    } else if (id == QLatin1String("setAside")) {
        store->togglePile(PileKind::setAside);
    } else if (id == QLatin1String("mute")) {
        store->toggleMute();
    } else if (id == QLatin1String("next") || id == QLatin1String("previous")) {
        store->selectAdjacent(id == QLatin1String("next") ? 1 : -1);
    } else if (id == QLatin1String("toggleQuoted") || id == QLatin1String("expandAll") ||
               id == QLatin1String("collapseAll")) {
        if (canReader(id) && services_.readerCommand) services_.readerCommand(id);
    } else if (id == QLatin1String("conversationView")) {
        // The check toggles negate what the store holds now, not the row's checked value.
        store->setConversationView(!store->conversationView());
    } else if (id == QLatin1String("bubbles")) {
        store->setBubbleConversation(!store->bubbleConversation());
    } else if (id == QLatin1String("inboxTabs")) {
        store->setSplitInbox(!store->splitInbox());
    } else if (id == QLatin1String("groupBySender")) {
        // Read once, so the tab tested is the tab changed.
        const auto tab = store->inboxTab();
        store->setGroupBySender(!store->listUI().groupedTabs.contains(tab), tab);
    } else if (id == QLatin1String("screener")) {
        store->setSelectedMailbox(MailboxRef::screener());
    } else if (id == QLatin1String("outbox")) {
        store->setSelectedMailbox(MailboxRef::outbox());
    } else if (id == QLatin1String("getNewMail")) {
        store->checkForNewMail();
    }
}

}  // namespace corvane
