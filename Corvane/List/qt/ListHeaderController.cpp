/*
 * Works out the header's texts and menus from the store at each read and keeps no copy; the list's
 * `changed` is passed on as its own. Without a store everything but the fixed snoozed heading
 * comes back empty or false. Two pairs of methods have to stay in step: `titleMenu` writes the
 * action strings that `chooseTitle` takes apart, and `unsnooze` takes a position in the order that
 * `snoozedEntries` lists.
 */
#include "List/qt/ListHeaderController.h"

#include "List/core/SnoozedMenu.h"
#include "List/qt/ListVariants.h"
#include "List/qt/MessageListController.h"
#include "List/qt/QuickFilterController.h"
#include "List/qt/TabStripController.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/ListTitle.h"

namespace corvane {

// The list is the QObject parent as well as the source of the store, so this controller is deleted
// with the list it refers to.
ListHeaderController::ListHeaderController(MessageListController& list) : QObject(&list), list_(list) {
    connect(&list, &MessageListController::changed, this, &ListHeaderController::changed);
}

QString ListHeaderController::title() const {
    auto* store = list_.mailStore();
    if (!store) return {};
    const auto& ref = store->selectedMailbox();
    std::string base;
    // The first match names the list, so the order counts: the special mailboxes are tried before
    // the selected mailbox's own display name, and the application's name is left for when nothing
    // else fits.
    if (auto virtualTitle = store->virtualMailboxTitle(ref)) base = *virtualTitle;
    else if (ref && *ref == MailboxRef::allInboxes()) base = store->unifiedInboxTitle();
    else if (ref && *ref == MailboxRef::screener()) base = "The Screener";
    else if (ref && *ref == MailboxRef::blocked()) base = "Blocked";
    else if (ref && *ref == MailboxRef::outbox()) base = "Outbox";
    else if (auto favorite = store->smartListTitle(ref))
        base = *favorite;
    else if (auto info = store->selectedMailboxInfo()) base = info->displayName();
    else base = "Corvane";
    // Tab and filter stay unset unless they narrow the list, which tells `ListTitle` to leave them
    // out. A selected custom tab goes before the built-in one.
    std::optional<std::string> tab;
    if (store->showsInboxTabs()) {
        if (auto custom = store->selectedCustomTab()) tab = custom->name;
        else tab = std::string(store->inboxTab().title());
    }
    std::optional<std::string> filter;
    if (store->quickFilter() != QuickFilter::all) filter = QuickFilterController::title(store->quickFilter()).toStdString();
    return ListVariants::text(ListTitle::title(base, tab, filter, store->isSearchActive()));
}

QString ListHeaderController::subtitle() const {
    auto* store = list_.mailStore();
    if (!store) return {};
    // Always the plural noun, the digits ungrouped.
    const auto count = [](std::int64_t n, const char* noun) {
        // So 1 gives "1 messages" and 12500 gives "12500 messages".
        return QString::number(n) + QLatin1String(noun);
    };
    // Threads are counted, not rows picked. A selection that comes to one thread or none falls
    // through to the mailbox's own count.
    if (!store->bulkSelection().empty())
        if (const auto selected = static_cast<std::int64_t>(store->selectedThreads(list_.shownRows()).size());
            selected > 1)
            return count(selected, " selected");
    const auto& ref = store->selectedMailbox();
    if (!ref) return {};
    // Mailboxes of the virtual account are counted from the store. The unified inbox shows its
    // unread total, or the number of accounts when nothing is unread: 0 unread with 3 accounts
    // reads "3 accounts". The others show how many messages the store holds for the list.
    if (ref->accountID == MailboxRef::virtualAccountID()) {
        if (!store->isUnifiedInboxSelected())
            return count(static_cast<std::int64_t>(store->messages().size()), " messages");
        if (const auto unread = store->totalUnread(); unread > 0) return count(unread, " unread");
        return count(static_cast<std::int64_t>(store->accounts().size()), " accounts");
    }
    const auto info = store->selectedMailboxInfo();
    if (!info) return {};
    // Unread goes before the total: 2 unread of 40 reads "2 unread", 0 of 40 reads "40 messages",
    // and an empty mailbox has no subtitle.
    if (info->unreadCount >= 1) return count(info->unreadCount, " unread");
    if (info->totalCount >= 1) return count(info->totalCount, " messages");
    return {};
}

bool ListHeaderController::titleMenuEnabled() const {
    auto* store = list_.mailStore();
    if (!store || store->isSearchActive()) return false;
    // With one account and no tabs there would be nothing to choose between.
    return store->accounts().size() > 1 || store->showsInboxTabs();
}

QVariantList ListHeaderController::titleMenu() const {
    QVariantList menu;
    if (!titleMenuEnabled()) return menu;
    auto* store = list_.mailStore();
    // Headings and choices carry the same four keys, so a view can read any entry the same way.
    const auto choice = [](const QString& title, const QString& action, bool checked) {
        return ListVariants::entry({{"heading", false}, {"title", title}, {"action", action}, {"checked", checked}});
    };
    const auto heading = [](const QString& title) {
        return ListVariants::entry({{"heading", true}, {"title", title}, {"action", QString()}, {"checked", false}});
    };
    const auto& selected = store->selectedMailbox();
    if (store->accounts().size() > 1) {
        menu.append(heading(QStringLiteral("Show")));
        menu.append(choice(ListVariants::text(store->unifiedInboxTitle()), QStringLiteral("unified"),
                           store->isUnifiedInboxSelected()));
        for (const auto& account : store->accounts()) {
            const auto inbox = store->specialMailbox(SpecialUse::inbox, account.id);
            // An account whose inbox isn't known is left out, as choosing it would lead nowhere.
            if (!inbox) continue;
            // The path alone isn't enough: two accounts can both have an "INBOX".
            const bool checked = selected && selected->accountID == account.id && selected->path == inbox->path;
            menu.append(choice(ListVariants::text(account.email), ListVariants::text("account:" + account.id.string()), checked));
        }
    }
    if (store->showsInboxTabs()) {
        const auto custom = store->selectedCustomTab();
        menu.append(heading(QStringLiteral("Tab")));
        // A built-in tab is checked only while no custom tab is selected, the same precedence as
        // in `title`.
        for (const auto tab : InboxTab::allCases())
            menu.append(choice(ListVariants::text(tab.title()), ListVariants::text("tab:" + std::string(tab.rawValue())),
                               !custom && store->inboxTab() == tab));
        for (const auto& tab : store->organizer().layout.customTabs)
            menu.append(choice(ListVariants::text(tab.name), ListVariants::text("custom:" + tab.id.string()),
                               custom && custom->id == tab.id));
    }
    return menu;
}

void ListHeaderController::chooseTitle(const QString& action) {
    auto* store = list_.mailStore();
    if (!store) return;
    const auto text = action.toStdString();
    if (text == "unified") return store->setSelectedMailbox(MailboxRef::allInboxes());
    if (text.starts_with("account:")) {
        // "account:" is 8 characters long, so the rest is the id. An id that doesn't parse, or an
        // account without an inbox, leaves the selection as it was.
        const auto id = Uuid::parse(text.substr(8));
        if (!id) return;
        if (const auto inbox = store->specialMailbox(SpecialUse::inbox, *id)) store->setSelectedMailbox(MailboxRef{*id, inbox->path});
        return;
    }
    // Cuts after the first colon, so "tab:x" and "custom:x" both pass on "x", and a colon further
    // along stays in the value.
    if (text.starts_with("tab:") || text.starts_with("custom:")) list_.tabStrip().selectTab(action.mid(action.indexOf(u':') + 1));
}

// --- Snoozed badge -------------------------------------------------------------------------

bool ListHeaderController::showsSnoozed() const {
    auto* store = list_.mailStore();
    return store && !store->isSearchActive() && !store->snoozedEntries().empty();
}
QString ListHeaderController::snoozedLabel() const {
    auto* store = list_.mailStore();
    return store ? ListVariants::text(SnoozedMenu::label(store->snoozedEntries().size())) : QString();
}
QString ListHeaderController::snoozedTooltip() const {
    auto* store = list_.mailStore();
    return store ? ListVariants::text(SnoozedMenu::tooltip(store->snoozedEntries().size())) : QString();
}
QString ListHeaderController::snoozedAccessibleLabel() const {
    auto* store = list_.mailStore();
    return store ? ListVariants::text(SnoozedMenu::accessibleLabel(store->snoozedEntries().size())) : QString();
}
QString ListHeaderController::snoozedHeading() const { return ListVariants::text(SnoozedMenu::heading); }

QStringList ListHeaderController::snoozedEntries() const {
    QStringList list;
    auto* store = list_.mailStore();
    if (!store) return list;
    // The store's own clock is used where one is set. The time is read once, so all titles are
    // worded against the same moment.
    const auto now = store->snoozeClock ? store->snoozeClock() : corvane::currentDate();
    for (const auto& snoozed : store->snoozedEntries())
        list.append(ListVariants::text(SnoozedMenu::itemTitle(snoozed.entry.subject, snoozed.entry.until, now)));
    return list;
}

void ListHeaderController::unsnooze(int index) {
    auto* store = list_.mailStore();
    if (!store) return;
    const auto entries = store->snoozedEntries();
    // The sign is tested before the cast, since -1 would turn into a huge unsigned number. With 3
    // entries, 0 to 2 pass and anything else is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
    store->unsnooze(entries[static_cast<std::size_t>(index)].entry.messageID, entries[static_cast<std::size_t>(index)].account.id);
}

}  // namespace corvane
