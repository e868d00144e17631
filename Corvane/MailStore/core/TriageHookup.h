#pragma once
// What the store asks of the triage and sending side of the app (books, outbox, follow-ups, the
// privacy shield). Neutral defaults.
#include <asio/awaitable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "Support/Date.h"
#include "Support/Uuid.h"
#include "Triage/Screener.h"
#include "Triage/ScreenerBook.h"

namespace corvane {

class MailStore;
struct ParsedMessage;
struct PrivacyReport;

class TriageHookup {
public:
    struct ShieldResult {
        std::string html;
        std::shared_ptr<const PrivacyReport> report;
    };

    virtual ~TriageHookup() = default;

    // Loads the triage books and preloads the inboxes (MailStore::loadTriageBooks).
    virtual void loadBooks(MailStore&, const std::vector<Uuid>&);
    virtual void removeTriageEntries(MailStore&, const Uuid&) {}
    // The list without the messages waiting to be removed; a message without an account id
    // belongs to the selected mailbox's account.
    virtual std::vector<MessageSummary> hidingPendingRemovals(const MailStore&, std::vector<MessageSummary> messages);
    // Stores an account's fresh inbox list (MailStore::setInboxList).
    virtual void setInboxList(MailStore&, const MailboxRef&, const std::vector<MessageSummary>&);
    // By default the store's own check (it reads its clock).
    virtual void checkFollowUps(MailStore&, Date);
    virtual asio::awaitable<std::optional<ShieldResult>> shieldResult(MailStore&, std::shared_ptr<const ParsedMessage>);
    // Changes the Screener book (MailStore::changeScreener): the published one at once, and the
    // file as it is then, so what the helper wrote meanwhile survives.
    virtual void changeScreener(MailStore&, const std::function<void(ScreenerBook&)>& change);
    // Fills the list of a selected Screener or Blocked source.
    virtual void rebuildTriageList(MailStore&);
};

}  // namespace corvane
