// Templates and the trusted domains handed to the privacy checks of a shown message.
#include "Accounts/LocalJSONStore.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/tests/StoreHarness.h"
#include "Trust/PrivacyShield.h"

namespace corvane::testing {
namespace {

// The templates are checked twice, in the store's books and in the file read back from disk. The
// trusted domains are checked first as the set the store gathers from accounts, VIPs and screener
// decisions, then through their effect on the shield's verdict about a sender. Saving and the
// shield both work asynchronously, so a test has to settle before it looks at the outcome.
class MailStoreTemplates : public StoreHarness {};

TEST_F(MailStoreTemplates, TemplatesAreReplacedInPlaceAppendedAndDeletedAndSaved) {
    start();
    const auto builtIns = store->books().templates;
    // The test renames the first built-in and deletes the second, so it can't go on with fewer
    // than two.
    ASSERT_GE(builtIns.size(), 2u);
    // The copy keeps its id, which is why saving it replaces the entry at its place instead of
    // appending one.
    MailTemplate renamed = builtIns[0];
    renamed.name = "Thanks, quickly";
    store->saveTemplate(renamed);
    MailTemplate added{Uuid::random(), "Out of office", "Away", "Back on {{date}}."};
    store->saveTemplate(added);
    settle();

    // A separate reader on the same file sees only what was really written, not the state in
    // memory.
    LocalJSONStore<std::vector<MailTemplate>> templates(support() / "Templates.json", context.get_executor());
    auto expected = builtIns;
    expected[0] = renamed;
    expected.push_back(added);
    EXPECT_EQ(store->books().templates, expected);
    EXPECT_EQ(templates.load(), expected);

    store->deleteTemplate(builtIns[1].id);
    // An unknown id must leave the list and the file as they are.
    store->deleteTemplate(Uuid::random());
    settle();
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(store->books().templates, expected);
    EXPECT_EQ(templates.load(), expected);
}

TEST_F(MailStoreTemplates, TrustedDomainsComeFromAccountsVIPsAndAllowedSendersButNeverBigProviders) {
    start();
    EXPECT_TRUE(store->trustedAddresses().empty());
    // The store goes before the accounts are written, so that the next start reads them.
    store.reset();

    // "MyCorp.example" comes out in lower case. The two mail providers are left out, since anyone
    // can have an address there.
    writeAccounts({makeAccount("me@MyCorp.example"), makeAccount("me@gmail.com"), makeAccount("me@icloud.com")});
    start();
    store->setVIP("boss@partner.example", true);
    store->setVIP("friend@yahoo.com", true);
    // Of the four decisions only "allowed" can add a domain, and hotmail.com is dropped even so.
    store->changeBooks([&](StoreBooks& books) {
        books.screenerBook.setDecision(ScreenerDecision::allowed, "news@supplier.example", clock->now());
        books.screenerBook.setDecision(ScreenerDecision::allowed, "pal@hotmail.com", clock->now());
        books.screenerBook.setDecision(ScreenerDecision::blocked, "spam@blocked.example", clock->now());
        books.screenerBook.setDecision(ScreenerDecision::promotions, "deals@shop.example", clock->now());
    });
    EXPECT_EQ(store->trustedAddresses(),
              (std::set<std::string>{"mycorp.example", "partner.example", "supplier.example"}));
}

TEST_F(MailStoreTemplates, TheShieldJudgesTheSenderAgainstTheTrustedDomains) {
    writeAccounts({makeAccount("me@mycorp.example")});
    start();
    // The display name stays "Amazon" throughout, so only the address can change the verdict.
    const auto from = [](std::string address) {
        auto parsed = std::make_shared<ParsedMessage>();
        parsed->from = {MailAddress(std::string_view("Amazon"), address)};
        parsed->textBody = "Your order";
        return std::shared_ptr<const ParsedMessage>(std::move(parsed));
    };
    const auto shield = [&](std::shared_ptr<const ParsedMessage> message) {
        // The outer optional tells whether the task ran to its end, the inner one whether the
        // shield had anything to report. The task writes to this local by reference, so it has to
        // finish in settle() before the lambda returns.
        std::optional<std::optional<PrivacyShield::Result>> result;
        StoreTask::spawn(context.get_executor(), [&, message](TaskHandle) -> asio::awaitable<void> {
            auto run = store->shieldResult(message);
            result = co_await std::move(run);
        });
        settle();
        EXPECT_TRUE(result);
        return result.value_or(std::nullopt);
    };
    // A subdomain of the account's own domain is trusted too, so the brand name raises no warning.
    EXPECT_EQ(shield(from("it@mail.mycorp.example")), std::nullopt);
    const auto warned = shield(from("it@mail.othercorp.example"));
    ASSERT_TRUE(warned);
    ASSERT_TRUE(warned->report.lookalike);
    // The report gives the sender's full domain, subdomain included.
    EXPECT_EQ(warned->report.lookalike->senderDomain, "mail.othercorp.example");
}

}  // namespace
}  // namespace corvane::testing
