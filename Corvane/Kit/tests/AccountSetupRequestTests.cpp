#include "Kit/qt/AccountSetupRequest.h"

#include <gtest/gtest.h>

#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

class AccountSetupRequestTest : public StoreHarness {};

TEST_F(AccountSetupRequestTest, TheRequestLivesInTheStoreOnceAttached) {
    const MailAccount only = makeAccount("only@example.test");
    writeAccounts({only});
    auto& store = start();
    AccountSetupRequest setup;

    // A request made before the store exists is handed over when it is attached.
    setup.start(QStringLiteral("gmail"), QStringLiteral(" \tann@example.test "));
    setup.attach(store);
    EXPECT_TRUE(store.requests().showAccountSetup);
    EXPECT_EQ(store.requests().pendingSetupAddress, "ann@example.test");
    EXPECT_EQ(store.requests().setupPresetID, "gmail");
    EXPECT_EQ(setup.pendingSetupAddress(), QStringLiteral("ann@example.test"));

    setup.dismiss();
    EXPECT_FALSE(store.requests().showAccountSetup);
    EXPECT_FALSE(store.requests().pendingSetupAddress);
    EXPECT_FALSE(store.requests().setupPresetID);

    // Removing the last account raises the store's flag: the adapter shows it and says so.
    int told = 0;
    QObject::connect(&setup, &AccountSetupRequest::changed, [&] { ++told; });
    store.removeAccount(only);
    settle();
    EXPECT_TRUE(setup.showAccountSetup());
    EXPECT_GE(told, 1);
}

// The sidebar's "Edit Account…" and "Enter Password…" name the account in the store's request: the
// sheet is the account form for it. Asking for a new account, or closing the sheet, drops the edit,
// so the next "Add Account" opens the wizard and not the last edited account.
TEST_F(AccountSetupRequestTest, AnEditedAccountIsTheStoresAndEveryNewRequestOrDismissalDropsIt) {
    const MailAccount edited = makeAccount("edited@example.test");
    writeAccounts({edited});
    auto& store = start();
    AccountSetupRequest setup;
    setup.attach(store);

    const auto askToEdit = [&] {
        store.changeRequests([&](StoreRequests& requests) {
            requests.editingAccount = edited;
            requests.showAccountSetup = true;
        });
    };
    askToEdit();
    EXPECT_TRUE(setup.showAccountSetup());
    EXPECT_TRUE(setup.editingAccount());
    EXPECT_EQ(setup.editingAccountID(), QString::fromStdString(edited.id.string()));

    setup.dismiss();
    EXPECT_FALSE(store.requests().editingAccount);
    EXPECT_FALSE(setup.editingAccount());

    // Add Account while an edit is still on record (the sheet not yet closed) asks for the wizard.
    askToEdit();
    setup.setShowAccountSetup(true);
    EXPECT_TRUE(store.requests().showAccountSetup);
    EXPECT_FALSE(store.requests().editingAccount);

    askToEdit();
    setup.start(QString(), QStringLiteral("new@example.test"));
    EXPECT_FALSE(setup.editingAccount());
    EXPECT_EQ(setup.editingAccountID(), QString());
}

}  // namespace
}  // namespace corvane
