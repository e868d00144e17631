// The helper program itself on a private desktop: the password in gnome-keyring, notices on the
// recorder, mail through the harness's servers, a server whose certificate the person trusted in
// the app, and a click on a notice opening its link.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "HarnessPeek.h"
#include "HelperTestSupport.h"
#include "Protocols/TLSPinStorage.h"
#include "Protocols/TLSPinning.h"
#include "SignIn/Keychain.h"
#include "desktop/DesktopEnv.h"
#include "desktop/RunningProgram.h"

extern char** environ;

using namespace corvane;
using namespace corvane::helpertest;
using namespace std::chrono_literals;

namespace {

// The user's folders of one run, as the helper finds them through the XDG variables.
struct DesktopUser {
    std::filesystem::path root = freshFolder();
    std::filesystem::path support() const { return root / "data" / "Corvane"; }
    std::filesystem::path opened() const { return root / "opened"; }

    DesktopUser() {
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        // A click opens its link through this stand-in for xdg-open, which notes the link.
        const auto opener = root / "open-link";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened().string() << "'\n";
        ::chmod(opener.c_str(), 0700);
        ::setenv("CORVANE_URL_OPENER", opener.c_str(), 1);
    }
    ~DesktopUser() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void setEnabled(bool on) const {
        DefaultsDomain defaults(root / "config" / "Corvane" / "Defaults.json");
        ASSERT_TRUE(defaults.set("backgroundHelperEnabled", on));
    }
};

// The helper program itself, killed at the end of the test.
class HelperProgram : public fixtures::RunningProgram {
public:
    HelperProgram() : RunningProgram(CORVANE_HELPER_PROGRAM) {}
};

using fixtures::eventually;

// The recorder's Notify calls whose summary is `title`.
std::vector<nlohmann::json> noticesTitled(const fixtures::DesktopEnv& env, const std::string& title) {
    std::vector<nlohmann::json> found;
    for (const auto& line : env.noticeLines()) {
        const auto call = nlohmann::json::parse(line, nullptr, false);
        if (call.is_object() && call.value("method", "") == "Notify" && call.value("summary", "") == title) {
            found.push_back(call);
        }
    }
    return found;
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Stores a keyring item as the app's keyring port does.
bool storeSecret(Keychain& keychain, const std::string& secret, const std::string& account, const std::string& label) {
    std::promise<bool> stored;
    keychain.setPassword(secret, account, label, [&stored](std::expected<void, Keychain::KeychainError> done) {
        stored.set_value(done.has_value());
    });
    return stored.get_future().get();
}

// The SHA-256 of a PEM certificate's DER form, as the trust sheet pins it.
std::string certificateFingerprint(const std::string& pemFile) {
    std::string digest;
    if (FILE* pipe = ::popen(("openssl x509 -in '" + pemFile + "' -outform DER | sha256sum").c_str(), "r")) {
        char buffer[128];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) digest += buffer;
        ::pclose(pipe);
    }
    return digest.substr(0, digest.find(' '));
}

// Alice's account saved where the helper reads it, her password in the keyring.
MailAccount aliceInTheKeyring(const DesktopUser& user, Keychain& keychain) {
    const auto alice = harnessAccount("alice");
    EXPECT_TRUE(AccountStore(user.support()).save({alice}));
    EXPECT_TRUE(storeSecret(keychain, harness().alice().password, alice.id.string(), alice.email));
    return alice;
}

}  // namespace

TEST(HelperDesktop, SendsAndAnnouncesWithTheKeyringAndTheNoticeService) {
    const auto env = fixtures::DesktopEnv::load();
    env.useBus();
    DesktopUser user;
    user.setEnabled(true);

    Keychain keychain(makeSecretServiceKeychainBackend());
    const auto alice = aliceInTheKeyring(user, keychain);

    const Date now = corvane::currentDate();
    auto item = outboxItem(alice, now - 1s, uniqueName("desktop send"));
    item.isScheduled = true;
    asio::io_context context;
    ASSERT_TRUE(LocalJSONStore<Outbox>(user.support() / "Outbox" / "outbox.json", context.get_executor())
                    .save(Outbox{{item}}));
    const std::string sender = uniqueName("Carol");
    SnoozeEntry entry;
    entry.messageID = "<" + uniqueName("snoozed") + "@example.test>";
    entry.until = now - 1s;
    entry.mailbox = "INBOX";
    entry.uid = 7;
    entry.subject = "Lunch";
    entry.sender = sender;
    SnoozeBook book;
    book.entries[entry.messageID] = entry;
    ASSERT_TRUE(SnoozeStore(user.support() / "Snoozes", context.get_executor()).write(book, alice.id));

    HelperProgram helper;
    ASSERT_GT(helper.pid(), 0);
    Peek bob("bob");
    EXPECT_TRUE(bob.arrives(item.messageID, "INBOX"));
    EXPECT_TRUE(
        eventually([&] { return !noticesTitled(env, "Sent \u201C" + item.subject + "\u201D").empty(); }));
    ASSERT_TRUE(eventually([&] { return !noticesTitled(env, "Snoozed: " + sender).empty(); }));
    const OwnerLock unheld(user.support() / "Outbox" / "owner.lock");
    EXPECT_TRUE(OutboxStore(user.support() / "Outbox" / "outbox.json", unheld, context.get_executor())
                    .loadChecked()
                    .value()
                    ->items.empty());

    // A click on the snooze notice opens the message in the app.
    const auto snoozeNotice = noticesTitled(env, "Snoozed: " + sender).front();
    const std::string click =
        "gdbus call --address '" + env.busAddress() +
        "' --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications"
        " --method app.tandrel.corvane.NoticeRecorder.InvokeAction " +
        std::to_string(snoozeNotice["id"].get<int>()) + " default >/dev/null";
    ASSERT_EQ(std::system(click.c_str()), 0);
    const std::string link = "corvane://message/" + alice.id.string() + "/INBOX/7\n";
    EXPECT_TRUE(eventually([&] { return fileText(user.opened()) == link; }, 20s)) << fileText(user.opened());

    ::kill(helper.pid(), SIGTERM);
    EXPECT_EQ(helper.waitForExit(20s), 0);
}

TEST(HelperDesktop, SendsThroughAServerWhoseCertificateThePersonTrustedInTheApp) {
    const auto env = fixtures::DesktopEnv::load();
    env.useBus();
    DesktopUser user;
    user.setEnabled(true);
    Keychain keychain(makeSecretServiceKeychainBackend());
    const auto alice = aliceInTheKeyring(user, keychain);

    // Trusted as the app's trust sheet leaves it: the fingerprint in the keyring, the endpoint
    // listed in the defaults.
    const std::string endpoint = TLSPinning::endpointKey(harness().host(), harness().smtpsPort());
    const std::string fingerprint = certificateFingerprint(harness().certFile());
    ASSERT_EQ(fingerprint.size(), 64u);
    ASSERT_TRUE(storeSecret(keychain, fingerprint, TLSPinStorage::account(endpoint), "Corvane"));
    DefaultsDomain defaults(user.root / "config" / "Corvane" / "Defaults.json");
    ASSERT_TRUE(defaults.set(TLSPinStorage::endpointsKey, std::vector<std::string>{endpoint}));

    auto item = outboxItem(alice, corvane::currentDate() - 1s, uniqueName("trusted send"));
    item.isScheduled = true;
    asio::io_context context;
    ASSERT_TRUE(LocalJSONStore<Outbox>(user.support() / "Outbox" / "outbox.json", context.get_executor())
                    .save(Outbox{{item}}));

    // The helper knows nothing of the harness's authority: only the pin lets it send.
    const std::string trusted = std::getenv("SSL_CERT_FILE") ? std::getenv("SSL_CERT_FILE") : "";
    ::setenv("SSL_CERT_FILE", (user.root / "no-authorities.pem").c_str(), 1);
    HelperProgram helper;
    ::setenv("SSL_CERT_FILE", trusted.c_str(), 1);
    ASSERT_GT(helper.pid(), 0);
    Peek bob("bob");
    EXPECT_TRUE(bob.arrives(item.messageID, "INBOX"));
    const OwnerLock unheld(user.support() / "Outbox" / "owner.lock");
    const auto outbox = OutboxStore(user.support() / "Outbox" / "outbox.json", unheld, context.get_executor())
                            .loadChecked()
                            .value();
    ASSERT_TRUE(outbox);
    if (!outbox->items.empty())
        if (const auto* failed = std::get_if<OutboxItem::Failed>(&outbox->items[0].status))
            ADD_FAILURE() << "the send failed: " << failed->reason;
    EXPECT_TRUE(outbox->items.empty());
    ::kill(helper.pid(), SIGTERM);
    EXPECT_EQ(helper.waitForExit(20s), 0);
}

TEST(HelperDesktop, QuitsAtOnceWhenSwitchedOff) {
    const auto env = fixtures::DesktopEnv::load();
    env.useBus();
    DesktopUser user;
    user.setEnabled(false);

    HelperProgram helper;
    EXPECT_EQ(helper.waitForExit(20s), 0);
    EXPECT_FALSE(std::filesystem::exists(user.support() / "Outbox"));
}
