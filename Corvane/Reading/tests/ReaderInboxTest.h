#pragma once
// The reader's tests over a store with one account (pat@example.test) whose INBOX holds two
// messages from Ann Lee, "Friday" (UID 1) and "Report" (UID 2), conversation view off. Each test
// says which bodies the server has and may add to the summaries first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {

// A plain-text message from Ann Lee to pat@example.test; `headers` go before the subject.
inline std::string readerRaw(const std::string& subject, const std::string& body,
                             const std::string& headers = "") {
    return "From: Ann Lee <ann@example.test>\r\nTo: pat@example.test\r\n" + headers + "Subject: " + subject +
           "\r\nMessage-ID: <" + subject + "@example.test>\r\nContent-Type: text/plain\r\n\r\n" + body +
           "\r\n";
}

class ReaderInboxTest : public StoreHarness {
protected:
    // Starts the store; `bodies` are the raw messages by UID, `adjust` changes both summaries.
    void startInbox(std::map<std::uint32_t, std::string> bodies,
                    const std::function<void(MessageSummary&)>& adjust = {}) {
        corvane::test::qtApp();
        account = makeAccount("pat@example.test");
        writeAccounts({account});
        givePassword(account);
        first = message(1, "INBOX", account.id, {}, "Friday");
        second = message(2, "INBOX", account.id, {}, "Report");
        for (auto* summary : {&first, &second}) {
            summary->from = {MailAddress(std::string_view("Ann Lee"), "ann@example.test")};
            if (adjust) adjust(*summary);
        }
        writeLibrary(account.id, "INBOX", {first, second});
        prepareSession = [this, bodies = std::move(bodies)](FakeSession& session) {
            session.syncResults["INBOX"] = MailboxSyncResult{7, {first, second}, 2};
            for (const auto& [uid, raw] : bodies) session.bodies[uid] = raw;
            session.messageIDsByUID["INBOX"] = {{1, "<m1@example.test>"}, {2, "<m2@example.test>"}};
        };
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 2, 2)});
        start();
        store->setConversationView(false);
        ASSERT_EQ(store->messages().size(), 2u);
        first = store->messages()[0];
        second = store->messages()[1];
        object = std::make_unique<StoreObject>(
            std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, store.get()));
    }
    std::size_t calls(const std::string& call) const {
        std::size_t count = 0;
        for (const auto& session : createdSessions) count += std::ranges::count(session->calls, call);
        return count;
    }

    MailAccount account;
    // In the store's order once started.
    MessageSummary first, second;
    std::unique_ptr<StoreObject> object;
};

}  // namespace corvane::testing
