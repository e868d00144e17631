/*
 * Answers the panel's questions from the store's bulk selection and passes its buttons on to the
 * store. It keeps no copy of the selection: each getter resolves it again against the rows the
 * list currently shows, so answers follow the list. When the list's selection changes, the signal
 * is relayed as changed and bindings read the getters again.
 */
#include "List/qt/BulkSelectionController.h"

#include <algorithm>
#include <set>
#include <string>

#include "Accounts/SnoozeBook.h"
#include "List/core/ListMenu.h"
#include "List/core/SnoozeMenuItems.h"
#include "List/qt/ListVariants.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

// The list is also the QObject parent, so the controller is deleted along with the list that list_
// refers to.
BulkSelectionController::BulkSelectionController(MessageListController& list) : QObject(&list), list_(list) {
    connect(&list, &MessageListController::selectionChanged, this, &BulkSelectionController::changed);
}

int BulkSelectionController::count() const {
    auto* store = list_.mailStore();
    if (!store || store->bulkSelection().empty()) return 0;
    // Counts the conversations resolved from the shown rows, not the size of the stored selection.
    return static_cast<int>(store->selectedThreads(list_.shownRows()).size());
}

QString BulkSelectionController::title() const {
    const int selected = count();
    if (selected == 0) return {};
    return selected == 1 ? QStringLiteral("1 conversation selected") : QStringLiteral("%1 conversations selected").arg(selected);
}

QString BulkSelectionController::messages() const {
    auto* store = list_.mailStore();
    if (!store || store->bulkSelection().empty()) return {};
    const auto threads = store->selectedThreads(list_.shownRows());
    std::size_t total = 0;
    for (const auto& thread : threads) total += thread.messages.size();
    // 3 conversations holding 12 messages give "12 messages"; 3 holding one each give an empty
    // text, as the number would only repeat the title.
    return total > threads.size() ? QStringLiteral("%1 messages").arg(total) : QString();
}

bool BulkSelectionController::hasUnread() const {
    auto* store = list_.mailStore();
    if (!store || store->bulkSelection().empty()) return false;
    const auto threads = store->selectedThreads(list_.shownRows());
    return std::ranges::any_of(threads, [](const MessageThread& thread) { return thread.unreadCount() > 0; });
}

bool BulkSelectionController::allStarred() const {
    auto* store = list_.mailStore();
    if (!store || store->bulkSelection().empty()) return false;
    const auto threads = store->selectedThreads(list_.shownRows());
    // The emptiness test is needed because all_of is true for an empty range, which would show the
    // star as set with nothing resolved.
    return !threads.empty() && std::ranges::all_of(threads, [](const MessageThread& thread) { return thread.isFlagged(); });
}

bool BulkSelectionController::snoozed() const {
    auto* store = list_.mailStore();
    if (!store || store->bulkSelection().empty()) return false;
    std::set<std::string> pending;
    for (const auto& entry : store->snoozedEntries()) pending.insert(entry.entry.messageID);
    const auto threads = store->selectedThreads(list_.shownRows());
    // One pending message is enough for its conversation, but each conversation needs one. Of two
    // selected threads, one with 1 of its 5 messages snoozed and one with none, the answer is
    // false.
    return !threads.empty() && std::ranges::all_of(threads, [&](const MessageThread& thread) {
        return std::ranges::any_of(thread.messages, [&](const MessageSummary& message) {
            const auto key = SnoozeBook::keyFor(message.messageID);
            // A message that yields no key cannot match an entry, so it counts as not snoozed.
            return key && pending.contains(*key);
        });
    });
}

void BulkSelectionController::perform(const QString& action) {
    auto* store = list_.mailStore();
    if (!store || store->bulkSelection().empty()) return;
    // The selection's own commands: a sender-group row's menu holds none of them.
    ListMenu::performOnSelection(*store, action.toStdString());
}

QVariantList BulkSelectionController::snoozeChoices() const {
    QVariantList list;
    auto* store = list_.mailStore();
    if (!store) return list;
    for (const auto& choice : SnoozeMenuItems::choices(*store)) {
        // Milliseconds here, unlike the conversation menu's action text, which carries seconds.
        // The snooze function below reads the same unit; 1700000000 passed as seconds by mistake
        // would land in January 1970.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(choice.date.time_since_epoch()).count();
        list.append(ListVariants::entry({{"title", ListVariants::text(choice.title)}, {"until", QVariant::fromValue<qint64>(ms)}}));
    }
    return list;
}

void BulkSelectionController::snooze(qint64 until) {
    if (auto* store = list_.mailStore()) store->snoozeSelection(Date{} + std::chrono::milliseconds(until));
}

void BulkSelectionController::snoozeCustom() {
    auto* store = list_.mailStore();
    // Only opens the sheet by setting a flag in the list's UI state; the selection stays as it is
    // and nothing is snoozed yet.
    if (store && !store->bulkSelection().empty())
        store->changeListUI([](ListUIState& ui) { ui.bulkSnoozeOpen = true; });
}

}  // namespace corvane
