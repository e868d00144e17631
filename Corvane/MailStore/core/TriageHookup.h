#pragma once
// What the store asks of the triage and sending side of the app (books, outbox, follow-ups, the
// privacy shield, new drafts) and of the verification-code centre. Neutral defaults.
#include <asio/awaitable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "MailStore/core/ComposeDraft.h"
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

    virtual void loadBooks(MailStore&, const std::vector<Uuid>&) {}
    virtual void removeTriageEntries(MailStore&, const Uuid&) {}
    // The list without the messages waiting to be removed; a message without an account id
    // belongs to the selected mailbox's account.
    virtual std::vector<MessageSummary> hidingPendingRemovals(const MailStore&, std::vector<MessageSummary> messages);
    // Stores an account's fresh inbox list; by default into the store's inboxLists.
    virtual void setInboxList(MailStore&, const MailboxRef&, const std::vector<MessageSummary>&);
    virtual void restartOutboxTask(MailStore&) {}
    // One sending pass over the due outbox items; true when it claimed any.
    virtual asio::awaitable<bool> sendDueOutboxItems(MailStore&);
    virtual void checkFollowUps(MailStore&, Date) {}
    virtual asio::awaitable<std::optional<ShieldResult>> shieldResult(MailStore&, std::shared_ptr<const ParsedMessage>);
    // A new draft for the default compose account, its body holding the signature block.
    virtual ComposeDraft newDraft(MailStore&);
    virtual void ingestCodes(MailStore&, const std::vector<MessageSummary>&, const MailboxRef&) {}
    // Changes the Screener book: by default only the published one. The book's owner applies the
    // same change to the file as it is then, so decisions the helper wrote meanwhile survive.
    virtual void changeScreener(MailStore&, const std::function<void(ScreenerBook&)>& change);
    // Fills the list of a selected Screener or Blocked source.
    virtual void rebuildTriageList(MailStore&) {}
};

}  // namespace corvane
