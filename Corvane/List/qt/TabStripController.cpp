/*
 * Builds the entries of the inbox tab strip from the mail store and turns actions on a tab into
 * changes of the store and its organizer. No tab state is kept here: shown() and tabs() read the
 * store that the list holds at that moment, and the list's changed signal is passed on so that
 * readers ask again. The slots return quietly without a store or when an id doesn't parse. A
 * direct write to the organizer is announced on StoreGroup::settings first, and where the list may
 * look different, a refresh is scheduled after it.
 */
#include "List/qt/TabStripController.h"

#include <algorithm>

#include "Kit/core/CountBadge.h"
#include "List/core/ListMotion.h"
#include "List/qt/ListVariants.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

// The list is the QObject parent as well as the source. Its store is looked up on each call, so a
// store set later needs no new connection.
TabStripController::TabStripController(MessageListController& list) : QObject(&list), list_(list) {
    connect(&list, &MessageListController::changed, this, &TabStripController::changed);
}

// False without a store, which is why tabs() can use the store pointer after this check alone.
bool TabStripController::shown() const {
    auto* store = list_.mailStore();
    return store && store->showsInboxTabs();
}

QVariantList TabStripController::tabs() const {
    QVariantList list;
    if (!shown()) return list;
    auto* store = list_.mailStore();
    // A built-in entry is marked selected only while this is empty, so a built-in tab and a custom
    // tab are not marked together even though inboxTab() still has a value.
    const auto custom = store->selectedCustomTab();
    const auto countText = [](std::int64_t count) { return QString::fromStdString(CountBadge::text(count)); };
    // The store's counts: what each tab shows.
    const auto targetCounts = store->tabTargetCounts();
    // A target missing from the counts gets a value-initialised Count, so its tab still appears in
    // the strip.
    const auto countsOf = [&targetCounts](const TabTarget& target) {
        const auto found = targetCounts.find(target);
        return found == targetCounts.end() ? ListRows::Count{} : found->second;
    };
    for (const auto tab : InboxTab::allCases()) {
        const auto counts = countsOf(TabTarget::builtIn(tab));
        const QString title = ListVariants::text(tab.title());
        // The badge goes through CountBadge::text, while accessibleName and help take the plain
        // number.
        list.append(ListVariants::entry({{"id", ListVariants::text(tab.rawValue())},
                                         {"title", title},
                                         {"symbol", QString()},
                                         {"unread", countText(counts.unread)},
                                         {"selected", !custom && store->inboxTab() == tab},
                                         {"custom", false},
                                         {"accessibleName", QStringLiteral("%1 tab, %2 unread").arg(title).arg(counts.unread)},
                                         {"help", QStringLiteral("%1: %2 conversations, %3 unread")
                                                      .arg(title)
                                                      .arg(counts.rows)
                                                      .arg(counts.unread)}}));
    }
    const auto& customTabs = store->organizer().layout.customTabs;
    // front() and back() are read only inside the loop, where the vector can't be empty. With a
    // single custom tab, first and last are both true.
    for (const auto& tab : customTabs) {
        const auto counts = countsOf(TabTarget::custom(tab.id));
        const QString title = ListVariants::text(tab.name);
        // A custom tab's own symbol is for its editor and menus; the strip shows names only.
        list.append(ListVariants::entry({{"id", ListVariants::text(tab.id.string())},
                                         {"title", title},
                                         {"symbol", QString()},
                                         {"first", tab.id == customTabs.front().id},
                                         {"last", tab.id == customTabs.back().id},
                                         {"unread", countText(counts.unread)},
                                         {"selected", custom && custom->id == tab.id},
                                         {"custom", true},
                                         {"accessibleName", QStringLiteral("%1 tab, %2 unread").arg(title).arg(counts.unread)},
                                         {"help", QStringLiteral("%1: %2 conversations, %3 unread")
                                                      .arg(title)
                                                      .arg(counts.rows)
                                                      .arg(counts.unread)}}));
    }
    return list;
}

void TabStripController::selectTab(const QString& tab) {
    auto* store = list_.mailStore();
    if (!store) return;
    const auto text = tab.toStdString();
    const auto builtIn = InboxTab::fromRawValue(text);
    const auto id = Uuid::parse(text);
    // Text that is neither a built-in raw value nor an id changes nothing. Past this check, a
    // missing builtIn means that id is set, so *id below is valid.
    if (!builtIn && !id) return;
    // Another tab runs inside the list's spring.
    ListMotion::run([&] {
        // This return leaves only the lambda. A built-in tab is handed to the store whole, without
        // the announcement and refresh that follow for a custom one.
        if (builtIn) return store->selectInboxTab(*builtIn);
        // Views that read the organizer hear of the change before it is made.
        store->changed(StoreGroup::settings).emit();
        store->organizer().selectedCustomTab = *id;
        list_.scheduleRefresh();
    });
}

void TabStripController::moveTab(const QString& id, int by) {
    auto* store = list_.mailStore();
    const auto tab = Uuid::parse(id.toStdString());
    if (!store || !tab) return;
    store->changed(StoreGroup::settings).emit();
    store->organizer().moveCustomTab(*tab, by);
    list_.scheduleRefresh();
}

// An empty answer means there is nothing to ask: no store, an unreadable or unknown id, or no rule
// that moves mail to the tab.
QString TabStripController::deleteTabQuestion(const QString& id) const {
    auto* store = list_.mailStore();
    const auto tab = Uuid::parse(id.toStdString());
    if (!store || !tab) return {};
    auto& organizer = store->organizer();
    const auto found = std::ranges::find(organizer.layout.customTabs, *tab, &CustomTab::id);
    if (found == organizer.layout.customTabs.end()) return {};
    // Counts rules, not actions: a rule with two moves to this tab counts once and reads "1 rule".
    const auto referring = std::ranges::count_if(organizer.rules.rules, [&](const MailRule& rule) {
        return std::ranges::any_of(rule.actions, [&](const RuleAction& action) {
            const auto* move = std::get_if<RuleAction::MoveToTab>(&action.value);
            return move && move->tab.customID() == *tab;
        });
    });
    if (referring == 0) return {};
    // Both texts go into one arg() call, which fills the places in a single pass, so a tab name
    // that contains "%2" is kept as typed.
    return QStringLiteral("“%1” is used by %2. Deleting the tab also removes those “Move to Tab” actions.")
        .arg(ListVariants::text(found->name),
             referring == 1 ? QStringLiteral("1 rule") : QStringLiteral("%1 rules").arg(referring));
}

// Deletes without asking; the caller has to show deleteTabQuestion() first.
void TabStripController::deleteTab(const QString& id) {
    auto* store = list_.mailStore();
    const auto tab = Uuid::parse(id.toStdString());
    if (!store || !tab) return;
    store->changed(StoreGroup::settings).emit();
    store->organizer().deleteCustomTab(*tab);
    list_.scheduleRefresh();
}

void TabStripController::editTab(const QString& id) {
    auto* store = list_.mailStore();
    const auto tab = Uuid::parse(id.toStdString());
    if (!store || !tab) return;
    const auto& tabs = store->organizer().layout.customTabs;
    const auto found = std::ranges::find(tabs, *tab, &CustomTab::id);
    if (found == tabs.end()) return;
    // Copied before the signal, because a listener that changes customTabs would leave `found`
    // dangling. The editor also gets its own value, apart from the tab in the layout.
    const CustomTab copy = *found;
    store->changed(StoreGroup::settings).emit();
    store->organizer().editingTab = copy;
}

void TabStripController::newTab() {
    auto* store = list_.mailStore();
    if (!store) return;
    // No refresh is scheduled, since filling the editor's slot leaves the strip and the rows as
    // they are.
    store->changed(StoreGroup::settings).emit();
    store->organizer().editingTab = MailOrganizer::newCustomTab();
}

}  // namespace corvane
