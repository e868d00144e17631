/*
 * Answers which quick actions a conversation row offers, as hover buttons or under a swipe, and
 * carries out the one picked. The settings are read from the store's defaults on each call and not
 * cached here, so a changed choice counts from the next read. Buttons leave as maps with an action
 * name, and that name comes back to rowAction() or swipe() with the row number. The row is looked
 * up anew at that point, and without a store or a conversation the call ends with nothing done.
 */
#include "List/qt/RowActionsController.h"

#include "Kit/core/ListStyleMetrics.h"
#include "List/core/ListMotion.h"
#include "List/qt/ListVariants.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailStore.h"
#include "MessageList/SwipeConfig.h"

namespace corvane {

namespace {

// A missing store and missing defaults both end as no stored value, which fromStorageValue() turns
// into the configuration to use.
SwipeConfig storedSwipes(const MailStore* store) {
    const auto& defaults = store ? store->environment().defaults : nullptr;
    return SwipeConfig::fromStorageValue(defaults ? defaults->text(ListStyleMetrics::swipeActionsKey) : std::nullopt);
}

// The theme colour (its name among the kit's colours) a swipe button is drawn in.
std::string_view swipeTint(SwipeAction action) {
    if (action == SwipeAction::none) return "inkSoft";
    if (action == SwipeAction::star) return "flag";
    if (action == SwipeAction::trash) return "alert";
    if (action == SwipeAction::snooze) return "snoozed";
    if (action == SwipeAction::replyLater) return "replyLater";
    if (action == SwipeAction::setAside) return "setAside";
    // An action not listed above falls through to the accent colour.
    return "accent";
}

SwipeEdge swipeEdge(const QString& edge) {
    // Any text other than “leading” counts as the trailing edge.
    return edge == QLatin1String("leading") ? SwipeEdge::leading : SwipeEdge::trailing;
}

}  // namespace

RowActionsController::RowActionsController(MessageListController& list) : QObject(&list), list_(list) {
    connect(&list, &MessageListController::styleChanged, this, &RowActionsController::changed);
}

bool RowActionsController::hoverActions() const {
    auto* store = list_.mailStore();
    const auto& defaults = store ? store->environment().defaults : nullptr;
    // On unless told otherwise: a missing store, missing defaults or a missing entry all count as
    // true, while a stored false or a running screen reader turns the buttons off.
    return !list_.screenReader() && (!defaults || defaults->boolean(ListStyleMetrics::hoverActionsKey).value_or(true));
}

bool RowActionsController::swipesActive() const { return storedSwipes(list_.mailStore()).isActive(list_.screenReader()); }

QVariantList RowActionsController::hoverButtons(int row) const {
    auto* store = list_.mailStore();
    const auto thread = list_.threadAt(row);
    if (!store || !thread) return {};
    const bool flagged = thread->isFlagged();
    QVariantList list{ListVariants::entry({{"action", QStringLiteral("archive")},
                                           {"title", QStringLiteral("Archive")},
                                           {"symbol", QStringLiteral("archivebox")}})};
    // Snooze sits between the two fixed buttons, so a row has either two or three of them.
    if (store->canSnooze(*thread))
        list.append(ListVariants::entry({{"action", QStringLiteral("snooze")},
                                         {"title", QStringLiteral("Snooze")},
                                         {"symbol", QStringLiteral("moon.zzz")}}));
    list.append(ListVariants::entry({{"action", QStringLiteral("star")},
                                     {"title", flagged ? QStringLiteral("Unstar") : QStringLiteral("Star")},
                                     {"symbol", flagged ? QStringLiteral("star.slash") : QStringLiteral("star")}}));
    return list;
}

void RowActionsController::rowAction(int row, const QString& action) {
    auto* store = list_.mailStore();
    const auto thread = list_.threadAt(row);
    if (!store || !thread) return;
    const auto actions = store->rowActions(*thread, thread->latest(), list_.reduceMotion());
    // The snooze action can be empty, hence the extra test on its branch; a name that matches no
    // branch does nothing.
    if (action == QLatin1String("archive")) actions.archive();
    else if (action == QLatin1String("trash")) actions.trash();
    else if (action == QLatin1String("star")) actions.toggleStar();
    else if (action == QLatin1String("read")) actions.toggleRead();
    else if (action == QLatin1String("snooze") && actions.snooze) actions.snooze();
}

bool RowActionsController::allowsFullSwipe(const QString& edge) const {
    return storedSwipes(list_.mailStore()).allowsFullSwipe(swipeEdge(edge));
}

QVariantList RowActionsController::swipeActions(int row, const QString& edge) const {
    QVariantList list;
    auto* store = list_.mailStore();
    const auto thread = list_.threadAt(row);
    // Rows get no swipe buttons while swipesActive() is false, whatever the edge is set to.
    if (!store || !thread || !swipesActive()) return list;
    const auto config = storedSwipes(store);
    const bool pinned = store->books().pinBook.isPinned(*thread);
    for (const auto action : config.actions(swipeEdge(edge))) {
        // Read state, star and pin all go into the title and symbol, so the same configured action
        // can look different from one row to the next.
        const bool unread = thread->unreadCount() > 0;
        list.append(ListVariants::entry({{"action", ListVariants::text(action.rawValue())},
                                         {"title", ListVariants::text(action.title(unread, thread->isFlagged(), pinned))},
                                         {"symbol", ListVariants::text(action.symbolName(unread, thread->isFlagged(), pinned))},
                                         {"destructive", action == SwipeAction::trash},
                                         {"tint", ListVariants::text(swipeTint(action))}}));
    }
    return list;
}

void RowActionsController::swipe(int row, const QString& action) {
    auto* store = list_.mailStore();
    const auto thread = list_.threadAt(row);
    if (!store || !thread) return;
    // The name is parsed back from the raw value swipeActions() sent out, and one that fits no
    // action is dropped before the store is called.
    const auto chosen = SwipeAction::fromRawValue(action.toStdString());
    if (!chosen) return;
    // A swipe that takes the conversation out of the list runs inside the list's spring.
    if (chosen->removesConversation())
        ListMotion::run([&] { store->performSwipe(*chosen, *thread); });
    else
        store->performSwipe(*chosen, *thread);
}

}  // namespace corvane
