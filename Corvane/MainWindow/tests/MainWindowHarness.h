/*
 * Puts one signed-in account, its selected inbox and a StoreObject over the same store behind each
 * test. SetUp needs its order: the Qt application, the account, its folders, the selection, then
 * the messages. Tests change the store and read the models built on it.
 */
#pragma once
// A signed-in account with an inbox of three messages, Archive and Trash, and the store's Qt
// object, for the main window's models.
#include <memory>
#include <ostream>

#include <QString>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace corvane::testing {

class MainWindowHarness : public StoreHarness {
protected:
    void SetUp() override {
        corvane::test::qtApp();
        account = makeAccount("one@example.test");
        startSignedIn({account});
        store->setConversationView(false);
        store->setUndoSeconds(10);
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                         folder("Trash", SpecialUse::trash)});
        store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
        settle();
        store->setMessages({message(1, "INBOX", std::nullopt, {}, "First"), message(2, "INBOX", std::nullopt, {}, "Second"),
                            message(3, "INBOX", std::nullopt, {}, "Third")});
        // The empty owner means this pointer keeps nothing alive: the harness's store decides its
        // own lifetime, and releasing the StoreObject never deletes it.
        object = std::make_unique<StoreObject>(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, store.get()));
    }
    // The object points at a store it does not own, so it goes before the store does.
    void TearDown() override { object.reset(); }
    std::string idOf(std::uint32_t uid) const { return message(uid, "INBOX", std::nullopt).id(); }
    bool listed(std::uint32_t uid) const {
        for (const auto& m : store->messages())
            if (m.uid == uid) return true;
        return false;
    }

    MailAccount account;
    std::unique_ptr<StoreObject> object;
};

}  // namespace corvane::testing
