#pragma once
// A read-only view over the snooze books of all accounts, built for one list computation: hides
// the messages snoozed now and lifts the conversations whose snooze has ended. Never stored.
#include <optional>
#include <unordered_map>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Accounts/SnoozeBook.h"
#include "MessageList/MessageThread.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

struct SnoozeIndex {
    std::unordered_map<Uuid, SnoozeBook> books;
    // The account of a message without accountID: the selected mailbox's account; absent in
    // views that mix accounts and when nothing is selected.
    std::optional<Uuid> fallbackAccount;

    // The book of the message's account (its accountID, else fallbackAccount); nullptr without
    // an account or a book for it. Points into `books`.
    const SnoozeBook* book(const MessageSummary& message) const;
    // The message's entry in that book.
    std::optional<SnoozeEntry> entry(const MessageSummary& message) const;

    // The messages without those snoozed at `now`, in their order. Returns the list as it is when
    // no book has an entry.
    std::vector<MessageSummary> visibleMessages(const std::vector<MessageSummary>& messages, Date now) const;
    // The threads whose snooze has ended first, latest return first (ties keep their order),
    // then the others in their order.
    std::vector<MessageThread> returnedFirst(const std::vector<MessageThread>& threads, Date now) const;
    // The latest until among the thread's messages whose entry has ended at `now`.
    std::optional<Date> returnDate(const std::vector<MessageSummary>& messages, Date now) const;
    bool hasReturned(const std::vector<MessageSummary>& messages, Date now) const;

    // Some book holds an entry.
    bool hasEntries() const;
};

}  // namespace corvane
