// The move palette's request, which the list's swipes and row actions open.
#include "MailStore/core/MailStore.h"
#include "MessageList/BulkPlan.h"

namespace corvane {

void MailStore::requestMove(bool copy) {
    const auto threads = selectedThreads();
    if (threads.empty()) return;
    MoveRequest request{Uuid::random(), {}, copy, (copy ? "Copy " : "Move ") + selectionTitle(threads)};
    for (const auto& message : BulkPlan::messages(threads)) request.messageIDs.insert(message.id());
    changeListUI([&](ListUIState& state) { state.moveRequest = std::move(request); });
}

}  // namespace corvane
