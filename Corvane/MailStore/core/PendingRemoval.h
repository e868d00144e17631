#pragma once
// One removal in its undo window: messages of one mailbox that have left every list at once and
// leave the server when the window ends (or at once when it can't be undone). Undo puts them
// back; a failed server operation does too, and shows why. The store's removals keyed by id, each
// with its deadline, are the app's book of actions waiting out their grace period (UndoWindow).
//
// The removal engine is on MailStore (MailStoreRemovals.cpp):
//   removeMessages(messages, title, symbol, undoable, undo, target)
//       the bulk path: groups the messages by mailbox, asks `target` for each mailbox's server
//       operation (none: the mailbox is left alone), skips accounts without a session, and gives
//       false, having changed nothing, when no group remains. Otherwise hides the rows, moves the
//       selection on and registers one PendingRemoval per mailbox under one toast.
//   removeSelected(title, symbol, operation) and performRemoval(targets, primary, title, symbol,
//       operation): the single-selection path (one mailbox, the primary's). A title of none
//       means no toast and no undo window.
//   restoreRemoval(removal): puts a removal's messages back, newest first.
//   performToastUndo(): runs the toast's undo at most once; the toast loses its Undo the moment
//       the server operation of its removals starts.
//   prepareForQuit(done): commits every waiting removal at once, one after the other.
// Timing: the toast stays max(undoSeconds, TriageToast::shortestSeconds) s; the server operation starts after
// max(1, undoSeconds) s, or at once when undoSeconds is 0 or the action can't be undone (the
// toast then has no Undo). Keys are counted: two removals holding one message both have to end
// before it shows again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "MailStore/core/StoreSession.h"
#include "MailStore/core/StoreTask.h"
#include "Support/Uuid.h"

namespace corvane {

struct PendingRemoval {
    // The server work on (session, source mailbox, UIDs): true when the server could only mark
    // the messages deleted (no UIDPLUS). Never a coroutine lambda: it returns the awaitable of a
    // function that takes what it needs by value.
    using Work = std::function<StoreSession::Task<bool>(std::shared_ptr<StoreSession>, MailboxRef,
                                                        std::vector<std::uint32_t>)>;
    struct Operation {
        Work work;
        // The folder the messages go to, if any: its counts are asked again after the work. An
        // account of none is the source's own.
        std::optional<std::string> destination;
        std::optional<Uuid> destinationAccount;
    };

    Uuid id;
    MailboxRef ref;                          // where the messages live on the server
    std::shared_ptr<StoreSession> session;   // the account's session the operation runs on
    std::vector<MessageSummary> targets;     // one mailbox, each UID once
    std::set<std::string> keys;              // the removal keys of the targets
    std::optional<MailboxRef> viewRef;       // the mailbox shown when the removal began
    Operation operation;
    std::optional<TaskHandle> task;          // the waiting task that commits it
    std::uint64_t sequence = 0;              // the order the removals were started in
    bool unasked = false;                    // nobody asked for it: coming back selects nothing

    // The targets' UIDs in order.
    std::vector<std::uint32_t> uids() const;
    // The account's upper-case UUID, U+001F, the message's mailbox path, U+001F, its UID.
    static std::string key(const Uuid& account, const MessageSummary& message);
};

}  // namespace corvane
