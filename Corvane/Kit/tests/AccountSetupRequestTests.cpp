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

}  // namespace
}  // namespace corvane
