/*
 * Presents the store's quick filter in two forms, a row of chips and a menu, and writes the user's
 * choice back. It keeps no filter state: chosen() asks the list's store on each read, so chips,
 * menu, icon and texts agree on the same filter. The counts come from the list's shown rows. A
 * choice goes through choose() to the store, and the interface learns of new values when the list
 * reports a change, which the constructor forwards.
 */
#include "List/qt/QuickFilterController.h"

#include "List/core/FilterMenu.h"
#include "Kit/core/CountBadge.h"
#include "List/qt/ListVariants.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

// The list is also the QObject parent and deletes this controller with itself, which is what lets
// the list be held as a plain reference.
QuickFilterController::QuickFilterController(MessageListController& list) : QObject(&list), list_(list) {
    connect(&list, &MessageListController::changed, this, &QuickFilterController::changed);
}

QString QuickFilterController::title(QuickFilter filter) {
    return filter == QuickFilter::flagged ? QStringLiteral("Starred") : ListVariants::text(filter.title());
}

QuickFilter QuickFilterController::chosen() const {
    auto* store = list_.mailStore();
    // Without a store the answer is the all filter, so active() is false then and current() gives
    // that filter's raw value.
    return store ? store->quickFilter() : QuickFilter(QuickFilter::all);
}

QVariantList QuickFilterController::chips() const {
    QVariantList list;
    if (!list_.mailStore()) return list;
    const auto& counts = list_.shownRows().filterCounts;
    for (const auto filter : QuickFilter::allCases()) {
        const auto found = counts.find(filter);
        // A filter with no entry in the counts still gets its chip, with a count of 0.
        const auto count = found == counts.end() ? 0 : found->second;
        // Only the Unread chip carries its number.
        const QString countText =
            filter == QuickFilter::unread ? QString::fromStdString(CountBadge::text(count)) : QString();
        // The tooltip names Starred by its flag.
        const QString tooltipName = filter == QuickFilter::flagged ? QStringLiteral("flagged") : title(filter).toLower();
        const QString tooltip = filter == QuickFilter::all ? QStringLiteral("Show all messages")
                                                           : QStringLiteral("Show only %1 (%2)").arg(tooltipName).arg(count);
        // For the flagged filter a count of 1 gives “Starred filter, 1 row”, and 0 gives “Starred
        // filter, 0 rows”.
        const QString spoken = QStringLiteral("%1 filter, %2 %3")
                                   .arg(title(filter))
                                   .arg(count)
                                   .arg(count == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
        list.append(ListVariants::entry({{"name", ListVariants::text(filter.rawValue())},
                                         {"title", title(filter)},
                                         {"symbol", ListVariants::text(filter.symbolName())},
                                         {"count", countText},
                                         {"tooltip", tooltip},
                                         {"accessibleName", spoken},
                                         {"active", chosen() == filter}}));
    }
    return list;
}

QString QuickFilterController::current() const { return ListVariants::text(chosen().rawValue()); }

void QuickFilterController::choose(const QString& filter) {
    auto* store = list_.mailStore();
    if (!store) return;
    // A name that is no filter's raw value leaves the store's filter as it was.
    if (const auto picked = QuickFilter::fromRawValue(filter.toStdString())) store->setQuickFilter(*picked);
}

void QuickFilterController::showAll() { choose(QStringLiteral("all")); }

QVariantList QuickFilterController::menu() const {
    QVariantList list;
    if (!list_.mailStore()) return list;
    // The item texts come ready-made from FilterMenu, while the chips word theirs through title().
    for (const auto& item : FilterMenu::items(list_.shownRows().filterCounts, chosen()))
        list.append(ListVariants::entry({{"name", ListVariants::text(item.filter.rawValue())},
                                         {"title", ListVariants::text(item.title)},
                                         {"symbol", ListVariants::text(item.symbol)},
                                         {"checked", item.checked}}));
    return list;
}

QString QuickFilterController::symbol() const { return ListVariants::text(FilterMenu::labelSymbol(chosen())); }
bool QuickFilterController::active() const { return chosen() != QuickFilter::all; }
QString QuickFilterController::tooltip() const { return ListVariants::text(FilterMenu::tooltip(chosen())); }
QString QuickFilterController::value() const { return ListVariants::text(FilterMenu::accessibleValue(chosen())); }

}  // namespace corvane
