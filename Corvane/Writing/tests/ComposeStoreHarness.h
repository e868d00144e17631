#pragma once
// A store in virtual time with one signed-in account whose Drafts mailbox is known, its fake
// session, and a drafts journal: what a compose window runs against.
#include <memory>

#include "MailStore/tests/StoreHarness.h"
#include "Writing/core/DraftJournalStore.h"

namespace corvane::testing {

class ComposeStoreHarness : public StoreHarness {
protected:
    void startWith(MailAccount signedIn) {
        account = std::move(signedIn);
        writeAccounts({account});
        givePassword(account);
        start();
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Drafts", SpecialUse::drafts)});
        settle();
        session = std::dynamic_pointer_cast<FakeSession>(store->session(account.id));
        journal = std::make_shared<DraftJournalStore>(support() / "Drafts", context.get_executor(), clock);
    }
    std::size_t drafts() const { return session->appendedDrafts.size(); }

    MailAccount account;
    std::shared_ptr<FakeSession> session;
    std::shared_ptr<DraftJournalStore> journal;
};

}  // namespace corvane::testing
