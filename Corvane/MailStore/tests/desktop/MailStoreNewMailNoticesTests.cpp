// New-mail banners as the desktop's notice server receives them: each plays the sound chosen for
// its account, none for "None", and a message without a sender is titled as such.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

#include "MailStore/core/MailNotifier.h"
#include "MailStore/tests/StoreHarness.h"
#include "Platform/DBusNotificationCenter.h"
#include "Triage/NotificationSettings.h"
#include "desktop/DesktopEnv.h"
#include "desktop/RunningProgram.h"

namespace corvane::testing {
namespace {

// The harness's recording hook-up, with the app's notifier posting the banners on the bus.
class BusBanners final : public RecordingSystem {
public:
    explicit BusBanners(std::string appName) : notifier_(std::make_shared<DBusNotificationCenter>(std::move(appName))) {}
    void notifyNewMail(const std::vector<MessageSummary>& messages, const MailAccount& account,
                       const std::string& mailbox, const std::optional<std::string>& sound) override {
        notifier_.notifyNewMail(messages, account, mailbox, sound);
    }

private:
    MailNotifier notifier_;
};

class MailStoreNewMailNotices : public StoreHarness {};

TEST_F(MailStoreNewMailNotices, EachBannerPlaysItsAccountsSoundAndNamesAMissingSender) {
    const auto desktop = fixtures::DesktopEnv::load();
    desktop.useBus();
    // A name of its own picks this test's notices out of the shared recorder's log.
    const std::string appName = "Corvane " + Uuid::random().string();
    system = std::make_shared<BusBanners>(appName);

    struct Case {
        const char* what;
        std::optional<std::string> chosen;  // none: the account has no entry of its own
        bool hasSender;
        std::string title;
        std::optional<std::string> soundName;  // none: the notice asks for silence
    };
    const Case cases[] = {
        {"sound None", "none", true, "Ann Example", std::nullopt},
        {"a chosen sound", "Glass", true, "Ann Example", "bell"},
        {"no entry: the default", std::nullopt, true, "Ann Example", "message-new-instant"},
        {"no sender", "default", false, "(no sender)", "message-new-instant"},
    };
    std::vector<MailAccount> accounts;
    NotificationSettings settings;
    for (const auto& c : cases) {
        accounts.push_back(makeAccount("sounds-" + Uuid::random().string() + "@example.test"));
        if (c.chosen)
            settings.updateAccount(accounts.back().id, [&](AccountNotificationSettings& entry) { entry.sound = *c.chosen; });
    }
    const auto encoded = settings.encoded();
    ASSERT_TRUE(encoded);
    ASSERT_TRUE(defaults->set(NotificationSettings::defaultsKey,
                              std::vector<std::byte>(reinterpret_cast<const std::byte*>(encoded->data()),
                                                     reinterpret_cast<const std::byte*>(encoded->data() + encoded->size()))));
    startSignedIn(accounts);

    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& c = cases[index];
        MessageSummary mail = message(static_cast<std::uint32_t>(index + 1), "INBOX", accounts[index].id, {},
                                      std::string("Sounds ") + c.what);
        mail.from.clear();
        if (c.hasSender) mail.from.push_back(MailAddress(std::string_view("Ann Example"), "ann@example.test"));
        store->offerNotifications({mail}, accounts[index], "INBOX");
        // Each in a window of its own, so none is held for a summary.
        advance(std::chrono::seconds(11));
    }

    const auto noticeOf = [&](const Case& c) -> std::optional<nlohmann::json> {
        for (const auto& line : desktop.noticeLines()) {
            const auto call = nlohmann::json::parse(line, nullptr, false);
            if (call.is_object() && call.value("method", "") == "Notify" && call.value("app_name", "") == appName &&
                call.value("body", "").find(std::string("Sounds ") + c.what) != std::string::npos)
                return call;
        }
        return std::nullopt;
    };
    // The bus work runs on the notifier's own thread.
    ASSERT_TRUE(fixtures::eventually([&] {
        return std::ranges::all_of(cases, [&](const Case& c) { return noticeOf(c).has_value(); });
    }));
    for (const auto& c : cases) {
        const auto notice = *noticeOf(c);
        EXPECT_EQ(notice.value("summary", ""), c.title) << c.what;
        const auto hints = notice.value("hints", nlohmann::json::object());
        if (c.soundName) {
            EXPECT_EQ(hints.value("sound-name", ""), *c.soundName) << c.what;
            EXPECT_FALSE(hints.contains("suppress-sound")) << c.what;
        } else {
            EXPECT_FALSE(hints.contains("sound-name")) << c.what;
            EXPECT_EQ(hints.value("suppress-sound", false), true) << c.what;
        }
    }
}

}  // namespace
}  // namespace corvane::testing
