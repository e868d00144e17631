#include "Kit/qt/OnboardingFlow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Kit/core/AppDefaults.h"
#include "Kit/qt/AccountSetupRequest.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"
#include "Triage/CodeSettings.h"

namespace corvane {
namespace {

struct Harness {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("onboarding-" + Uuid::random().string());
    std::shared_ptr<DefaultsDomain> defaults = std::make_shared<DefaultsDomain>(folder / "Defaults.json");
    AccountSetupRequest setup;
    QStringList accounts;
    int broughtForward = 0;
    OnboardingFlow flow{services()};

    OnboardingFlow::Services services() {
        OnboardingFlow::Services s;
        s.defaults = defaults;
        s.setup = &setup;
        s.accountNames = [this] { return accounts; };
        s.bringMainWindowForward = [this] { ++broughtForward; };
        return s;
    }
    ~Harness() { std::filesystem::remove_all(folder); }

    CodeSettings storedCodes() const {
        const auto bytes = DefaultsDomain(defaults->fileURL()).data(CodeSettings::defaultsKey);
        if (!bytes) return CodeSettings::load(std::nullopt);
        return CodeSettings::load(std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }
};

TEST(OnboardingFlow, StartsOnTheWelcomePageAndPagesThroughFiveToGetStarted) {
    Harness h;
    EXPECT_EQ(h.flow.page(), 0);
    EXPECT_TRUE(h.flow.email().isEmpty());
    EXPECT_FALSE(h.flow.backShown());
    EXPECT_EQ(h.flow.pageLabel(), "Page 1 of 5");
    int finished = 0;
    QObject::connect(&h.flow, &OnboardingFlow::finished, [&] { ++finished; });
    for (int page = 1; page <= 4; ++page) {
        EXPECT_EQ(h.flow.forwardTitle(), "Continue");
        h.flow.forward();
        EXPECT_EQ(h.flow.page(), page);
        EXPECT_TRUE(h.flow.backShown());
    }
    EXPECT_EQ(h.flow.forwardTitle(), "Get Started");
    EXPECT_EQ(h.flow.pageLabel(), "Page 5 of 5");
    EXPECT_EQ(finished, 0);
    h.flow.forward();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(h.flow.page(), 4);
    h.flow.back();
    EXPECT_EQ(h.flow.page(), 3);
}

TEST(OnboardingFlow, SetUpHandsTheTrimmedAddressAndPresetToANewAccountSheet) {
    struct Case {
        QString typed;
        bool handedOver;
        QString address;
        QString preset;
        QString providerLine = {};
    };
    const Case cases[] = {
        {" \tann@gmail.com \t", true, "ann@gmail.com", "gmail", "Provider: gmail"},
        {"bo@example.org", true, "bo@example.org", ""},
        {QString::fromUtf8("\u00A0dee@example.org\u3000"), true, "dee@example.org", ""},  // pasted no-break blanks
        {"eve@example.org\n", false, "", ""},  // a line break isn't a blank
        {"not an address", false, "", ""},
        {"cy@outlook.com", false, "", ""},  // Microsoft sign-in isn't in this build
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        Harness h;
        h.flow.setEmail(c.typed);
        EXPECT_EQ(h.flow.canSetUp(), c.handedOver) << c.typed.toStdString();
        h.flow.setUp();
        EXPECT_EQ(h.setup.showAccountSetup(), c.handedOver) << c.typed.toStdString();
        EXPECT_EQ(h.setup.pendingSetupAddress(), c.address);
        EXPECT_EQ(h.setup.setupPresetID(), c.preset) << c.typed.toStdString();
        EXPECT_EQ(h.setup.providerText(), c.providerLine);
        EXPECT_FALSE(h.setup.editingAccount());
        EXPECT_EQ(h.broughtForward, c.handedOver ? 1 : 0);
    }
}

TEST(OnboardingFlow, NotificationButtonFollowsTheAnswer) {
    struct Case {
        QString answer;
        QString title;
        bool canAskAgain;
    };
    const Case cases[] = {{"allowed", "Allowed", false}, {"denied", "Not Available", true}};
    for (const auto& c : cases) {
        Harness h;
        EXPECT_EQ(h.flow.notificationsButtonTitle(), "Allow");
        EXPECT_TRUE(h.flow.canAskForNotifications());
        auto services = h.services();
        services.requestNotifications = [&c] { return c.answer; };
        OnboardingFlow flow(services);
        flow.askForNotifications();
        EXPECT_EQ(flow.notificationsButtonTitle(), c.title);
        EXPECT_EQ(flow.canAskForNotifications(), c.canAskAgain) << c.answer.toStdString();
    }
}

TEST(OnboardingFlow, WhileNotificationsCanBeAllowedTheirButtonNotContinueIsTheProminentOne) {
    Harness h;
    auto services = h.services();
    services.requestNotifications = [] { return QStringLiteral("allowed"); };
    OnboardingFlow flow(services);
    EXPECT_TRUE(flow.shell()->mainIsPrimary());
    flow.setPage(OnboardingFlow::kCodesPage);
    auto row = flow.notificationsRow();
    EXPECT_EQ(row.value("stateLabel"), "Not yet");
    EXPECT_EQ(row.value("stateColorRole"), "warning");
    EXPECT_TRUE(row.value("needsAction").toBool());
    EXPECT_EQ(row.value("help"), "Allow for Notifications");
    EXPECT_FALSE(flow.shell()->mainIsPrimary());

    flow.askForNotifications();
    row = flow.notificationsRow();
    EXPECT_EQ(row.value("stateLabel"), "Granted");
    EXPECT_EQ(row.value("stateSymbol"), "checkmark.circle.fill");
    EXPECT_FALSE(row.value("needsAction").toBool());
    EXPECT_TRUE(flow.shell()->mainIsPrimary());
    flow.setPage(OnboardingFlow::kCodesPage - 1);
    EXPECT_TRUE(flow.shell()->mainIsPrimary());
}

TEST(OnboardingFlow, AccountsHeadingFollowsTheAccountsAdded) {
    Harness h;
    EXPECT_EQ(h.flow.accountsHeading(), "Add your first account");
    h.accounts = {"Work"};
    EXPECT_EQ(h.flow.accountsHeading(), "Add another account");
}

// Once the address in the field is among the accounts it was added: the field empties for the
// next one. Any other address stays, and Add Another empties it on request.
TEST(OnboardingFlow, TheAddedAddressLeavesTheFieldForTheNextAccount) {
    Harness h;
    int told = 0;
    QObject::connect(&h.flow, &OnboardingFlow::accountsChanged, [&] { ++told; });
    h.flow.setEmail(" Ann@Example.org\t");
    h.flow.accountsUpdated();
    EXPECT_EQ(h.flow.email(), " Ann@Example.org\t");  // not added yet
    h.accounts = {"ann@example.org"};
    h.flow.accountsUpdated();
    EXPECT_TRUE(h.flow.email().isEmpty());
    EXPECT_EQ(told, 2);
    h.flow.setEmail("bob@example.org");
    h.flow.accountsUpdated();
    EXPECT_EQ(h.flow.email(), "bob@example.org");
    h.flow.addAnother();
    EXPECT_TRUE(h.flow.email().isEmpty());
}

TEST(OnboardingFlow, CodesSwitchRewritesOnlyTheSurface) {
    Harness h;
    CodeSettings custom;
    custom.clearClipboardAfter = 300;
    custom.digitsInNotifications = true;
    custom.surface = CodeSettings::Surface::card;
    const auto encoded = *custom.encoded();
    const auto* begin = reinterpret_cast<const std::byte*>(encoded.data());
    ASSERT_TRUE(h.defaults->set(CodeSettings::defaultsKey, std::vector<std::byte>(begin, begin + encoded.size())));
    EXPECT_TRUE(h.flow.showCodes());

    h.flow.setShowCodes(false);
    auto stored = h.storedCodes();
    EXPECT_EQ(stored.surface, CodeSettings::Surface::off);
    EXPECT_FALSE(h.flow.showCodes());
    h.flow.setShowCodes(true);
    stored = h.storedCodes();
    EXPECT_EQ(stored.surface, CodeSettings::Surface::card);
    EXPECT_EQ(stored, custom);

    // A surface the person chose stays when the switch is turned on again.
    custom.surface = CodeSettings::Surface::notification;
    const auto chosen = *custom.encoded();
    const auto* start = reinterpret_cast<const std::byte*>(chosen.data());
    ASSERT_TRUE(h.defaults->set(CodeSettings::defaultsKey, std::vector<std::byte>(start, start + chosen.size())));
    h.flow.setShowCodes(true);
    EXPECT_EQ(h.storedCodes().surface, CodeSettings::Surface::notification);
}

TEST(OnboardingFlow, WritingHelpTextFollowsTheSettingChangedElsewhere) {
    Harness h;
    const auto off = h.flow.writingHelpText();
    DefaultsDomain settingsWindow(h.defaults->fileURL());
    ASSERT_TRUE(settingsWindow.set(AppDefaults::aiWritingHelpKey, true));
    h.flow.refresh();
    EXPECT_NE(h.flow.writingHelpText(), off);
    EXPECT_TRUE(h.flow.writingHelpText().startsWith("Writing help is on"));
}

}  // namespace
}  // namespace corvane
