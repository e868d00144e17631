/*
 * Turns the store's two kinds of snooze request, a waiting conversation or the open bulk flag,
 * into one picker at a time. sync() reduces them to a key, compares it with for_ and rebuilds only
 * on a difference. The picker's callbacks leave this controller's fields alone: they clear the
 * request in the store, and the sheet closes at the next sync() that finds it gone.
 */
#include "List/qt/SnoozeSheetController.h"

#include <optional>

#include "Kit/qt/WhenPickerModel.h"
#include "List/core/SnoozeMenuItems.h"
#include "List/qt/ListVariants.h"
#include "List/qt/MessageListController.h"
#include "MailStore/core/MailStore.h"
#include "Support/LinuxWording.h"

namespace corvane {

SnoozeSheetController::SnoozeSheetController(MessageListController& list) : QObject(&list), list_(list) {}

QString SnoozeSheetController::note() const {
    return ListVariants::text(
        LinuxWording::localized("Hidden on this Mac only; it comes back on top with a notification."));
}

// With no store, or nothing asked for, the key stays empty and an open picker is dropped. A
// waiting conversation wins over the bulk flag when both are set.
void SnoozeSheetController::sync() {
    auto* store = list_.mailStore();
    std::string wanted;
    QString subject;
    if (store) {
        if (const auto& waiting = store->requests().snoozeRequest) {
            wanted = waiting->id();
            subject = ListVariants::text(waiting->subject());
        } else if (store->listUI().bulkSnoozeOpen) {
            wanted = "bulk";
            subject = ListVariants::text(MailStore::selectionTitle(store->selectedThreads(store->listRows())));
        }
    }
    // Repeated calls for the same request keep the open picker object; its subject line is not
    // refreshed either.
    if (wanted == for_) return;
    // The pick that closes the sheet runs inside the old picker: it goes later.
    if (picker_) picker_->deleteLater();
    picker_ = nullptr;
    for_.clear();
    subject_.clear();
    std::optional<WhenPicker> picker;
    if (wanted == "bulk") {
        picker = SnoozeMenuItems::picker(
            *store,
            [store](Date until) {
                store->changeListUI([](ListUIState& ui) { ui.bulkSnoozeOpen = false; });
                store->snoozeSelection(until);
            },
            [store] { store->changeListUI([](ListUIState& ui) { ui.bulkSnoozeOpen = false; }); });
    } else if (!wanted.empty()) {
        // A copy, since the callback resets snoozeRequest before it snoozes, which would leave a
        // reference dangling.
        const MessageThread conversation = *store->requests().snoozeRequest;
        picker = SnoozeMenuItems::picker(
            *store,
            [store, conversation](Date until) {
                store->changeRequests([](StoreRequests& requests) { requests.snoozeRequest.reset(); });
                store->snoozeSelected(conversation, until);
            },
            [store] {
                store->changeRequests([](StoreRequests& requests) { requests.snoozeRequest.reset(); });
            });
    }
    if (picker) {
        picker_ = new WhenPickerModel(std::move(*picker), this);
        for_ = wanted;
        // The placeholder is for a single conversation only; the bulk title is shown as it comes.
        subject_ = subject.isEmpty() && wanted != "bulk" ? QStringLiteral("(no subject)") : subject;
    }
    Q_EMIT changed();
}

}  // namespace corvane
