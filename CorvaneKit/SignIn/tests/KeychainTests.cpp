/*
 * The tests drive a Keychain over an in-memory backend that the test holds too, so items and
 * failures can be planted before a call and the stored result inspected after it. An item can sit
 * in the login place, a query without an access group, or in the protected place, a query with
 * one. The tests follow which place is used, when a login item is moved or deleted, and what the
 * keychain remembers per key. Most go through the blocking helpers after start(); the last two
 * queue raw callbacks to check order, threads and lifetime.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SignIn/InMemoryKeychainBackend.h"
#include "SignIn/Keychain.h"
#include "SignIn/tests/KeychainCalls.h"
#include "SignIn/KeychainBackend.h"
#include "SignIn/OAuthTokenSet.h"

using namespace corvane;
using corvane::testing::readKey;
using corvane::testing::write;
using corvane::testing::erase;

namespace {

using Item = InMemoryKeychainBackend::Item;

// Both queries name the same key and differ only in the access group, so a test can tell which
// place a secret ended up in.
const KeychainQuery kLogin{"K", std::nullopt};
const KeychainQuery kProtected{"K", Keychain::accessGroup()};


// The label, description and marker differ from what the keychain writes itself, so comparing a
// whole item after a move or an update shows whether they were rewritten.
Item itemWith(std::string data, KeychainAccessibility accessible = KeychainAccessibility::afterFirstUnlock) {
    return Item{std::move(data), "old label", "old description", "old", accessible};
}

struct KeychainTest : ::testing::Test {
    std::shared_ptr<InMemoryKeychainBackend> backend = std::make_shared<InMemoryKeychainBackend>();
    std::unique_ptr<Keychain> keychain;
    // Builds the keychain on whatever backend is set at that moment, so a test that swaps the
    // backend must do so first. A second call replaces the earlier keychain.
    Keychain& start() {
        keychain = std::make_unique<Keychain>(backend);
        return *keychain;
    }
};

}  // namespace

TEST(KeychainItem, AttributesFromSecretKeyAndAddress) {
    const std::string tokenSet =
        OAuthTokenSet{OAuthProvider::microsoft, "a", "r", Date(std::chrono::seconds(100))}.serialized();
    struct Case {
        std::string secret;
        std::optional<std::string> email;
        std::string label, description, marker;
    } cases[] = {
        {"pw", std::nullopt, "Corvane \u2014 K", "Corvane password", "password"},
        {"pw", "", "Corvane \u2014 K", "Corvane password", "password"},
        {"pw", "  \t ", "Corvane \u2014 K", "Corvane password", "password"},
        {"pw", " \u00A0a@b.c\t\u3000", "Corvane \u2014 a@b.c", "Corvane password", "password"},
        {"pw", "\na@b.c", "Corvane \u2014 \na@b.c", "Corvane password", "password"},
        {tokenSet, "a@b.c", "Corvane \u2014 a@b.c", "Corvane sign-in", "oauth-v1"},
        {"{\"kind\":\"corvane-oauth-v1\"}", std::nullopt, "Corvane \u2014 K", "Corvane password", "password"},
        {"{", std::nullopt, "Corvane \u2014 K", "Corvane password", "password"},
    };
    for (const auto& c : cases) {
        const auto attributes = Keychain::itemAttributes(c.secret, "K", c.email);
        EXPECT_EQ(attributes.label, c.label) << c.secret << " / " << c.email.value_or("(none)");
        EXPECT_EQ(attributes.description, c.description) << c.secret;
        EXPECT_EQ(attributes.generic, c.marker) << c.secret;
    }
}

TEST(KeychainItem, ErrorDescriptionInThisPlatformsWords) {
    // The number is shown only when the error carries no message.
    EXPECT_EQ((Keychain::KeychainError{-1}.description()), "Keyring: error -1");
    EXPECT_EQ((Keychain::KeychainError{-25308, "Locked."}.description()), "Keyring: Locked.");
    const auto missing = Keychain::statusMessage(KeychainStatus::notAvailable);
    EXPECT_NE(missing.find("Secret Service"), std::string::npos);
    EXPECT_NE(missing.find("Start"), std::string::npos);
    EXPECT_EQ(missing.find("Keychain"), std::string::npos);
    // Compares from the first dot on, so the prefix before it may vary. With no dot at all, substr
    // would throw and fail the test.
    EXPECT_EQ(Keychain::accessGroup().substr(Keychain::accessGroup().find('.')), ".app.tandrel.corvane");
}

// The probe decides the place for the whole process, once.
TEST_F(KeychainTest, ProbeDecidesThePlaceOnce) {
    // Just two of these answers rule out the protected place: a missing entitlement and no access
    // to the item. The other failures leave it in use.
    struct Case {
        std::optional<std::int32_t> probeStatus;
        bool protectedUsable;
    } cases[] = {
        {std::nullopt, true},  // no probe item: the usual answer
        {KeychainStatus::missingEntitlement, false},
        {KeychainStatus::noAccessForItem, false},
        {KeychainStatus::notAvailable, true},
        {KeychainStatus::interactionNotAllowed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probeStatus.value_or(0));
        // Each case gets a fresh backend and keychain, so neither stored items nor the earlier
        // probe answer carry over.
        backend = std::make_shared<InMemoryKeychainBackend>();
        backend->setFindStatus(c.probeStatus);
        auto& chain = start();
        // By the time this write returns, the place must be settled, because the backend's answer
        // is reversed next. In the usable cases a second probe would send the later read to the
        // login place, where "s1" is not.
        ASSERT_TRUE(write(chain, "s1", "K"));
        // A later change of the answer is never seen.
        backend->setFindStatus(c.protectedUsable ? KeychainStatus::missingEntitlement : 0);
        const auto& used = c.protectedUsable ? kProtected : kLogin;
        const auto& other = c.protectedUsable ? kLogin : kProtected;
        EXPECT_EQ(backend->item(used).value().data, "s1");
        EXPECT_FALSE(backend->item(other));
        EXPECT_EQ(readKey(chain, "K"), Keychain::ReadResult(Keychain::Found{"s1"}));
        EXPECT_EQ(backend->item(used).value().accessible, KeychainAccessibility::afterFirstUnlock);

        // Without the protected place, a read there never happens and nothing moves.
        if (!c.protectedUsable) {
            backend->put(kProtected, itemWith("elsewhere"));
            backend->put({"L", std::nullopt}, itemWith("login only"));
            EXPECT_EQ(readKey(chain, "L"), Keychain::ReadResult(Keychain::Found{"login only"}));
            EXPECT_TRUE(backend->item({"L", std::nullopt}));
            // Reading twice shows that the limit of one login lookup per key does not apply when
            // the login place is the only one.
            EXPECT_EQ(readKey(chain, "L"), Keychain::ReadResult(Keychain::Found{"login only"}));
        }
        erase(chain, "K");
        EXPECT_FALSE(backend->item(used));
        EXPECT_EQ(readKey(chain, "K"), Keychain::ReadResult(Keychain::NotFound{}));
    }
}

TEST_F(KeychainTest, LoginItemMovesOnFirstRead) {
    // The move writes a new item instead of carrying the old attributes along: whenUnlocked
    // becomes afterFirstUnlock, and the label is built from the key, since a read supplies no
    // address.
    backend->put(kLogin, itemWith("from login", KeychainAccessibility::whenUnlocked));
    auto& chain = start();
    EXPECT_EQ(readKey(chain, "K"), Keychain::ReadResult(Keychain::Found{"from login"}));
    EXPECT_FALSE(backend->item(kLogin));
    EXPECT_EQ(backend->item(kProtected),
              (Item{"from login", "Corvane \u2014 K", "Corvane password", "password",
                    KeychainAccessibility::afterFirstUnlock}));
    EXPECT_EQ(readKey(chain, "K"), Keychain::ReadResult(Keychain::Found{"from login"}));
    // The second read was answered by the protected place, so the count stays at the one copy made
    // for the move.
    EXPECT_EQ(backend->loginCopies("K"), 1u);
}

TEST_F(KeychainTest, FailedMoveStillGivesTheSecretOnce) {
    backend->put(kLogin, itemWith("from login"));
    // The secret can be read but not stored in the protected place. The login item must then stay,
    // as it is the only copy.
    backend->setWriteFailure(true, KeychainStatus::interactionNotAllowed);
    auto& chain = start();
    EXPECT_EQ(readKey(chain, "K"), Keychain::ReadResult(Keychain::Found{"from login"}));
    EXPECT_TRUE(backend->item(kLogin));
    // The first read used up the one login lookup for this key, and the protected place is still
    // empty, so the secret now reads as absent although its item exists.
    EXPECT_EQ(readKey(chain, "K"), Keychain::ReadResult(Keychain::NotFound{}));
    EXPECT_EQ(backend->loginCopies("K"), 1u);
}

TEST_F(KeychainTest, LoginPlaceIsLookedIntoOncePerKey) {
    auto& chain = start();
    EXPECT_EQ(readKey(chain, "K"), Keychain::ReadResult(Keychain::NotFound{}));
    EXPECT_EQ(readKey(chain, "K"), Keychain::ReadResult(Keychain::NotFound{}));
    // An empty lookup is remembered like a successful one, so the second read does not ask the
    // login place again.
    EXPECT_EQ(backend->loginCopies("K"), 1u);

    // A delete deals with the login place too.
    erase(chain, "D");
    // An item arriving after the delete stays unseen: the key already counts as dealt with, so the
    // copy count is zero.
    backend->put({"D", std::nullopt}, itemWith("late"));
    EXPECT_EQ(readKey(chain, "D"), Keychain::ReadResult(Keychain::NotFound{}));
    EXPECT_EQ(backend->loginCopies("D"), 0u);
}

TEST_F(KeychainTest, DataThatIsNotTextReadsAsAbsent) {
    // Neither value is valid UTF-8: 0xff cannot occur in it, and 0xc3 starts a two-byte sequence
    // whose second byte is missing. The read treats them as absent, not as failures.
    backend->put(kProtected, itemWith("\xff\xfe"));
    backend->put({"N", Keychain::accessGroup()}, itemWith("\xc3"));
    backend->put(kLogin, itemWith("rescued"));
    auto& chain = start();
    // The first read takes the login secret, overwriting the unreadable item.
    EXPECT_EQ(readKey(chain, "K"), Keychain::ReadResult(Keychain::Found{"rescued"}));
    EXPECT_EQ(backend->item(kProtected)->data, "rescued");
    // Without one there, absent now and later.
    EXPECT_EQ(readKey(chain, "N"), Keychain::ReadResult(Keychain::NotFound{}));
    EXPECT_EQ(readKey(chain, "N"), Keychain::ReadResult(Keychain::NotFound{}));
}

TEST_F(KeychainTest, ReadFailuresCarryTheStatus) {
    backend->setCopyFailure(KeychainStatus::interactionNotAllowed);
    backend->put(kLogin, itemWith("never reached"));
    auto& chain = start();
    EXPECT_EQ(readKey(chain, "K"), Keychain::ReadResult(Keychain::Failed{KeychainStatus::interactionNotAllowed}));
    // A failed read of the protected place ends the call with its status. Zero login copies show
    // that it does not fall through to the other place, as an absent item would.
    EXPECT_EQ(backend->loginCopies("K"), 0u);
}

TEST_F(KeychainTest, UpdateChangesTheItemButKeepsItsAccessibility) {
    // An existing item is updated, not created anew, so it keeps whenUnlocked where a first write
    // would set afterFirstUnlock. Data, label, description and marker all change, and the address
    // is trimmed for the label.
    backend->put(kProtected, itemWith("old", KeychainAccessibility::whenUnlocked));
    auto& chain = start();
    const std::string tokenSet =
        OAuthTokenSet{OAuthProvider::microsoft, "a", "r", Date(std::chrono::seconds(100))}.serialized();
    ASSERT_TRUE(write(chain, tokenSet, "K", " a@b.c "));
    EXPECT_EQ(backend->item(kProtected), (Item{tokenSet, "Corvane \u2014 a@b.c", "Corvane sign-in",
                                               "oauth-v1", KeychainAccessibility::whenUnlocked}));
}

TEST_F(KeychainTest, FirstWriteClearsTheLoginItemUnlessAlreadyDealtWith) {
    backend->put(kLogin, itemWith("stale"));
    auto& chain = start();
    ASSERT_TRUE(write(chain, "new", "K"));
    EXPECT_FALSE(backend->item(kLogin));
    // The first write has dealt with the login place for this key, so an item put there later
    // survives further writes.
    backend->put(kLogin, itemWith("stale again"));
    ASSERT_TRUE(write(chain, "newer", "K"));
    EXPECT_TRUE(backend->item(kLogin));

    // A key whose login place was dealt with by a read (nothing there then) keeps a later one.
    const KeychainQuery loginR{"R", std::nullopt};
    ASSERT_EQ(readKey(chain, "R"), Keychain::ReadResult(Keychain::NotFound{}));
    backend->put(loginR, itemWith("other program's"));
    ASSERT_TRUE(write(chain, "x", "R"));
    EXPECT_TRUE(backend->item(loginR));

    // A read answered from the protected place has not dealt with it.
    const KeychainQuery loginP{"P", std::nullopt};
    backend->put({"P", Keychain::accessGroup()}, itemWith("here"));
    ASSERT_EQ(readKey(chain, "P"), Keychain::ReadResult(Keychain::Found{"here"}));
    backend->put(loginP, itemWith("stale"));
    ASSERT_TRUE(write(chain, "x", "P"));
    EXPECT_FALSE(backend->item(loginP));
}

TEST_F(KeychainTest, WriteFailureReportsStatusAndLeavesLoginItem) {
    backend->put(kLogin, itemWith("stale"));
    backend->setWriteFailure(true, KeychainStatus::interactionNotAllowed);
    auto& chain = start();
    // A failed write must neither delete the login item nor mark the key as dealt with, or the
    // later successful write would leave the stale item behind.
    const auto written = write(chain, "new", "K");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().status, KeychainStatus::interactionNotAllowed);
    // With start position 0, rfind can match only at the beginning, so this is a prefix check and
    // the rest of the message may vary.
    EXPECT_EQ(written.error().description().rfind("Keyring: The keyring is locked", 0), 0u);
    EXPECT_TRUE(backend->item(kLogin));
    // The next successful write still clears it.
    backend->setWriteFailure(true, std::nullopt);
    ASSERT_TRUE(write(chain, "new", "K"));
    EXPECT_FALSE(backend->item(kLogin));
}

TEST_F(KeychainTest, CallsRunInOrderOnOneWorker) {
    auto& chain = start();
    // The vectors need no lock as long as the replies share one thread: the test reads them only
    // after `last` is fulfilled by the final reply. The calls are queued without waiting in
    // between, so `seen` records the worker's own order.
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
    std::promise<void> last;
    chain.setPassword("one", "K", {}, [&](auto) { seen.push_back("set"), threads.push_back(std::this_thread::get_id()); });
    chain.password("K", [&](Keychain::ReadResult r) {
        seen.push_back(std::get<Keychain::Found>(r).secret);
        threads.push_back(std::this_thread::get_id());
    });
    chain.deletePassword("K", [&] { seen.push_back("deleted"), threads.push_back(std::this_thread::get_id()); });
    chain.password("K", [&](Keychain::ReadResult r) {
        seen.push_back(std::holds_alternative<Keychain::NotFound>(r) ? "absent" : "present");
        threads.push_back(std::this_thread::get_id());
        last.set_value();
    });
    last.get_future().get();
    EXPECT_EQ(seen, (std::vector<std::string>{"set", "one", "deleted", "absent"}));
    for (const auto& id : threads) {
        EXPECT_EQ(id, threads.front());
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

// At quit the last reference to the keychain can sit in a reply that runs on the keychain's own
// worker; ending it there must neither abort nor drop what was queued behind that reply.
TEST_F(KeychainTest, TheLastReferenceDroppedInAReplyEndsTheKeychainAndQueuedWorkStillRuns) {
    auto chain = std::make_shared<Keychain>(backend);
    std::promise<void> gate;
    std::promise<std::string> queued;
    // A pointer to a pointer lets the reply give up the keychain reference itself. Resetting the
    // outer pointer in the test leaves the inner one alive through the reply's copy.
    auto holder = std::make_shared<std::shared_ptr<Keychain>>(chain);
    // The gate keeps this reply from finishing until the read is queued behind it and the test has
    // dropped its own references. Only then does the inner reset release the last one, on the
    // worker.
    chain->setPassword("one", "K", {}, [holder, opened = gate.get_future().share()](auto) {
        opened.wait();
        holder->reset();
    });
    chain->password("K", [&](Keychain::ReadResult r) { queued.set_value(std::get<Keychain::Found>(r).secret); });
    holder.reset();
    chain.reset();
    gate.set_value();
    auto result = queued.get_future();
    // The bounded wait turns dropped work into a failure after ten seconds, where a plain get()
    // could hang the run.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(result.get(), "one");
}
