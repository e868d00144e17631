#pragma once
// What the store asks of the triage and sending side of the app (books, outbox, follow-ups, the
// privacy shield, new drafts) and of the verification-code centre. Neutral defaults.
#include <asio/awaitable.hpp>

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
    virtual std::vector<MessageSummary> hidingPendingRemovals(const MailStore&, std::vector<MessageSummary> messages) {
        return messages;
    }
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
    // Fills the list of a selected Screener or Blocked source.
    virtual void rebuildTriageList(MailStore&) {}
};

}  // namespace corvane
