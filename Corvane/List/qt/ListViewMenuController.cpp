/*
 * Answers the view options menu straight from the store at each call and keeps no state of its
 * own. The list's `changed` is passed on as the one notification for all properties, so bindings
 * read them again after a refresh. Without a store the getters give false or an empty text, and
 * the setters do nothing.
 */
#include "List/qt/ListViewMenuController.h"

#include "List/core/ListMotion.h"
#include "List/qt/ListVariants.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

ListViewMenuController::ListViewMenuController(MessageListController& list) : QObject(&list), list_(list) {
    connect(&list, &MessageListController::changed, this, &ListViewMenuController::changed);
}

bool ListViewMenuController::conversationView() const {
    auto* store = list_.mailStore();
    return store && store->conversationView();
}

// Tells only of the tab shown now; other tabs keep their own entry in `groupedTabs`.
bool ListViewMenuController::groupBySender() const {
    auto* store = list_.mailStore();
    return store && store->listUI().groupedTabs.contains(store->inboxTab());
}

QString ListViewMenuController::groupBySenderTitle() const {
    auto* store = list_.mailStore();
    if (!store || !store->showsInboxTabs() || store->isCustomTabSelected()) return {};
    return QStringLiteral("Group %1 by Sender").arg(ListVariants::text(store->inboxTab().title()));
}

bool ListViewMenuController::inboxSelected() const {
    auto* store = list_.mailStore();
    return store && store->isInboxSelected();
}

// Looks at the VIPs alone, whatever mailbox is selected; `inboxSelected` answers the other half.
bool ListViewMenuController::hasVips() const {
    auto* store = list_.mailStore();
    return store && !store->vips().isEmpty();
}

void ListViewMenuController::setConversationView(bool on) {
    if (auto* store = list_.mailStore()) store->setConversationView(on);
}

void ListViewMenuController::setGroupBySender(bool on) {
    auto* store = list_.mailStore();
    if (!store) return;
    // Another grouping runs inside the list's spring.
    ListMotion::run([&] {
        store->setGroupBySender(on, store->inboxTab());
        // Has to be called inside `run`: `scheduleRefresh` checks `ListMotion::running()` at once
        // to note the motion, while the refresh itself is queued for later. Called after it, the
        // regrouped lines would appear without moving in.
        list_.scheduleRefresh();
    });
}

}  // namespace corvane
