/*
 * Builds the rows of the mailbox menu from the store's present state and runs the one chosen.
 * refresh reads destinations, favourites and profiles through MailStore's navigation hooks, where
 * an unset hook counts as nothing found, and hands the finished rows to setRows. trigger refreshes
 * first and acts only on an id that is still enabled. The ids tie the two together: a row that can
 * be chosen needs a matching branch in trigger.
 */
#include "MainWindow/qt/MailboxMenuItems.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Accounts/Mailbox.h"
#include "Accounts/MailboxRef.h"
#include "Kit/qt/AppLockObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/MenuItemRows.h"
#include "Surfaces/GoToDestination.h"
#include "Surfaces/ShortcutAction.h"

namespace corvane {

namespace {

using namespace MenuItemRows;

// Favourites and profiles after the ninth get no row. The same number sizes the key table, which
// keeps a favourite's index inside it.
constexpr std::size_t kMailboxNumbered = 9;

// A string_view need not end in a null, so its size is passed along.
QString mailboxMenuText(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

const char* const kFavoriteKeys[kMailboxNumbered] = {"\u23181", "\u23182", "\u23183", "\u23184", "\u23185",
                                               "\u23186", "\u23187", "\u23188", "\u23189"};

// refresh makes a row from the id and the action's title; trigger finds the entry again by the id
// and sends its destination to the store.
struct MailboxGoTo {
    const char* id;
    ShortcutAction action;
    GoToDestination destination;
};

// The order here is the order of the rows in the menu.
const MailboxGoTo kMailboxGoTo[] = {
    {"goToInbox", ShortcutAction::goToInbox, GoToDestination::inbox},
    {"goToToReply", ShortcutAction::goToToReply, GoToDestination::toReply},
    {"goToDrafts", ShortcutAction::goToDrafts, GoToDestination::drafts},
    {"goToFlagged", ShortcutAction::goToFlagged, GoToDestination::flagged},
    {"goToSnoozed", ShortcutAction::goToSnoozed, GoToDestination::snoozed},
};

}  // namespace

MailboxMenuItems::MailboxMenuItems(QObject* parent)
    : MenuCommandList({StoreGroup::accounts, StoreGroup::mailboxes, StoreGroup::selection, StoreGroup::settings,
                       StoreGroup::books, StoreGroup::requests},
                      parent) {}

// Fixed virtual mailboxes are matched first, then unified folders and saved filters; what is left
// is looked up as a mailbox of one account.
std::string MailboxMenuItems::favoriteTitle(MailStore& store, const MailboxRef& ref) {
    if (ref == MailboxRef::allInboxes()) return "All Inboxes";
    if (ref == MailStore::toReply()) return "To Reply";
    if (ref == MailboxRef::screener()) return "The Screener";
    if (ref == MailboxRef::outbox()) return "Outbox";
    if (ref == MailboxRef::blocked()) return "Blocked";
    // A profile's unified folder by its name, as the sidebar shows it.
    if (const auto folder = MailStore::unifiedFolder(ref)) return std::string(folder->title());
    // A saved filter by its name, as the sidebar and the list's title show it.
    if (MailStore::smartMailboxID(ref))
        if (auto title = store.smartListTitle(ref)) return std::move(*title);
    // The raw path stays as the title when the store lists no such mailbox for the account. A
    // saved filter whose title is not found ends up here too.
    std::string name = ref.path;
    if (const auto listed = store.mailboxes().find(ref.accountID); listed != store.mailboxes().end()) {
        const auto found = std::ranges::find_if(listed->second, [&](const Mailbox& m) { return m.path == ref.path; });
        if (found != listed->second.end()) name = found->displayName();
    }
    const auto& accounts = store.accounts();
    // With a single account its name would add nothing. With two, a mailbox shown as "Receipts" in
    // an account named "Work" becomes "Receipts — Work"; an account without a name is shown by its
    // address.
    if (accounts.size() > 1) {
        const auto owner = std::ranges::find_if(accounts, [&](const MailAccount& a) { return a.id == ref.accountID; });
        if (owner != accounts.end()) name += " \u2014 " + (owner->name.empty() ? owner->email : owner->name);
    }
    return name;
}

void MailboxMenuItems::refresh() {
    auto* store = mailStore();
    if (!store) {
        // Clears the rows, so none built from an earlier store stay behind.
        setRows({});
        return;
    }
    // When this is false the rows stay in the menu, only disabled, so its layout does not jump as
    // windows change or the app locks.
    const bool ready = windowActive() && !AppLockObject::refusesCommands() && !store->accounts().empty();
    auto& hooks = MailStore::navigationHooks();
    std::vector<QVariantMap> rows;
    for (const auto& go : kMailboxGoTo) {
        // Drafts and Snoozed are there only where the mailbox is; Flagged falls back to the inbox's filter.
        const bool needsMailbox = go.destination == GoToDestination::drafts || go.destination == GoToDestination::snoozed;
        // A missing mailbox disables its row and does not remove it. The hook is tested before the
        // call because calling an empty std::function throws.
        const bool exists = !needsMailbox || (hooks.target && hooks.target(*store, go.destination));
        rows.push_back(item(go.id, go.destination == GoToDestination::inbox ? QStringLiteral("Go to Inbox") : mailboxMenuText(go.action.title()),
                            nullptr, ready && exists));
    }
    rows.push_back(separator("sep.filter"));
    rows.push_back(check("unreadOnly", "Unread Only", nullptr, ready, store->quickFilter() == QuickFilter::unread));
    rows.push_back(separator("sep.favorites"));
    rows.push_back(section("section.favorites", "Favourites"));
    auto favorites = hooks.sidebarTargets ? hooks.sidebarTargets(*store) : std::vector<MailboxRef>{};
    // Ids count from 1 while the list counts from 0: favorites[0] becomes "favorite.1" and takes
    // the first key.
    for (std::size_t n = 0; n < std::min(favorites.size(), kMailboxNumbered); ++n)
        rows.push_back(item(QStringLiteral("favorite.%1").arg(n + 1),
                            QString::fromStdString(favoriteTitle(*store, favorites[n])), kFavoriteKeys[n], ready));
    const auto profiles = hooks.profiles ? hooks.profiles(*store) : std::vector<SearchProfile>{};
    // Without profiles the whole submenu is left out, the stamps switch included.
    if (!profiles.empty()) {
        // The profiles in a submenu of their own, so nine favourites and nine profiles still fit.
        const QString menu = QStringLiteral("profiles");
        rows.push_back(separator("sep.profiles"));
        rows.push_back(submenu(menu, "Profiles"));
        rows.push_back(in(menu, item("allProfiles", mailboxMenuText(ShortcutAction(ShortcutAction::allProfiles).title()), nullptr, ready)));
        for (std::size_t n = 0; n < std::min(profiles.size(), kMailboxNumbered); ++n)
            rows.push_back(in(menu, item(QStringLiteral("profile.%1").arg(n + 1), QString::fromStdString(profiles[n].name),
                                         nullptr, ready)));
        rows.push_back(in(menu, separator("sep.stamps")));
        rows.push_back(in(menu, item("toggleProfileStamps",
                                     mailboxMenuText(ShortcutAction(ShortcutAction::toggleProfileStamps).title()),
                                     "\u2325\u23180", true)));
    }
    setRows(placed(std::move(rows)));
}



void MailboxMenuItems::trigger(const QString& id) {
    auto* store = mailStore();
    // Rebuilt before isEnabled is asked, so the id is judged by the present store, window and
    // lock, not by what the menu showed when it opened. refresh copes with a null store itself,
    // which is why the null check can follow it.
    refresh();
    if (!store || !isEnabled(id)) return;
    for (const auto& go : kMailboxGoTo)
        if (id == QLatin1String(go.id)) {
            store->goTo(go.destination);
            return;
        }
    if (id == QLatin1String("unreadOnly")) return store->toggleUnreadFilter();
    if (id == QLatin1String("allProfiles")) {
        // Position 0 stands for all profiles; the numbered rows start at 1.
        store->selectProfile(0);
        return;
    }
    if (id == QLatin1String("toggleProfileStamps")) return store->toggleSidebarProfiles();
    // The position is read again at the choice, so a list that changed meanwhile shows what is there now.
    if (id.startsWith(QLatin1String("favorite."))) {
        // "favorite." has nine characters, so "favorite.3" leaves "3". The store gets the position
        // counted from 1, as in the id.
        store->selectFavorite(id.mid(9).toInt());
        return;
    }
    // "profile." has eight characters, so "profile.2" selects 2, clear of the 0 that means all
    // profiles.
    if (id.startsWith(QLatin1String("profile."))) store->selectProfile(id.mid(8).toInt());
}

}  // namespace corvane
