/*
 * Runs an OnboardingFlow against a Harness that stands in for the services around it: settings
 * kept in a temporary file, lists of accounts and profiles, a notice server whose answer is held
 * back, and records of opened URLs and window raises. A test changes the harness's state, calls
 * the flow, then reads the flow's rows and texts or what the harness recorded. Callbacks run in
 * both directions, since the flow calls the lambdas from services() while the harness keeps the
 * callbacks the flow handed it and fires them when a test wants a change to arrive. Settings are
 * written as encoded bytes and read back through a second DefaultsDomain on the same file.
 */
#include "Kit/qt/OnboardingFlow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Kit/core/AppDefaults.h"
#include "Kit/qt/AccountSetupRequest.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Uuid.h"
#include "Codes/AppLockSettings.h"
#include "Triage/CodeSettings.h"

namespace corvane {
namespace {

// Members are built in the order declared and destroyed in reverse. The flow must stay last:
// services() hands it the defaults, a pointer to setup and lambdas over the other members, so
// these have to exist before it and outlive it.
struct Harness {
    // A random name per harness keeps settings stored by one test, or one table row, from showing
    // up in another.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("onboarding-" + Uuid::random().string());
    std::shared_ptr<DefaultsDomain> defaults = std::make_shared<DefaultsDomain>(folder / "Defaults.json");
    AccountSetupRequest setup;
    std::vector<std::pair<Uuid, std::string>> accounts;
    // What the book holds now, as opposed to added, which keeps just the list from the latest
    // addProfiles call. A test can so tell "Create wrote these" from "these are there".
    std::vector<MailProfile> profiles;
    std::vector<MailProfile> added;
    // The callback the flow registered through watchProfiles, or null once it has cancelled the
    // watch. Tests call it to play a change made elsewhere.
    std::function<void()> profilesChanged;
    // The notice server's answer, kept until answerNotices() hands it over.
    std::function<void(OnboardingFlow::Notifications)> pendingNotices;
    QStringList opened;
    int broughtForward = 0;
    OnboardingFlow flow{services()};

    // The lambdas capture the harness itself, so they read its lists at the time of each call and
    // a test may change accounts or profiles after the flow was built. A second flow made from the
    // same harness shares its single slots: its callbacks replace those of the first.
    OnboardingFlow::Services services() {
        OnboardingFlow::Services s;
        s.defaults = defaults;
        s.setup = &setup;
        s.accounts = [this] { return accounts; };
        s.profiles = [this] { return profiles; };
        s.addProfiles = [this](const std::vector<MailProfile>& more) {
            added = more;
            profiles.insert(profiles.end(), more.begin(), more.end());
        };
        // The returned function is the cancel handle; calling it empties the slot, so a cancelled
        // watcher can't be called by mistake.
        s.watchProfiles = [this](std::function<void()> changed) {
            profilesChanged = std::move(changed);
            return std::function<void()>([this] { profilesChanged = nullptr; });
        };
        // Keeps the answer callback instead of calling it, which lets a test look at the row while
        // the question is still open. A newer request replaces one still waiting.
        s.readNotifications = [this](std::function<void(OnboardingFlow::Notifications)> answer) {
            pendingNotices = std::move(answer);
        };
        s.bringMainWindowForward = [this] { ++broughtForward; };
        s.openURL = [this](const QString& url) { opened << url; };
        return s;
    }
    // The slot is emptied before the callback runs, so a request the flow might make from inside
    // its answer would be kept for the next round and not wiped out. A failed ASSERT here leaves
    // just this helper; the calling test goes on.
    void answerNotices(OnboardingFlow::Notifications answer) {
        ASSERT_TRUE(pendingNotices);
        auto pending = std::exchange(pendingNotices, nullptr);
        pending(answer);
    }
    // Writes the lock settings as the bytes of their encoded JSON under their defaults key. Every
    // field but privateNotifications keeps its default.
    void storeAppLock(bool privateNotifications) {
        AppLockSettings lock;
        lock.privateNotifications = privateNotifications;
        const auto json = lock.encoded();
        const auto* begin = reinterpret_cast<const std::byte*>(json.data());
        ASSERT_TRUE(defaults->set(AppLockSettings::defaultsKey, std::vector<std::byte>(begin, begin + json.size())));
    }
    // The body runs before any member is destroyed, so the folder goes while the flow and the
    // defaults object still exist.
    ~Harness() { std::filesystem::remove_all(folder); }

    // Opens a fresh domain on the same file, so the result shows what reached the disk and not
    // what the flow or the harness's own domain holds in memory. With nothing stored,
    // load(std::nullopt) supplies the settings.
    CodeSettings storedCodes() const {
        const auto bytes = DefaultsDomain(defaults->fileURL()).data(CodeSettings::defaultsKey);
        if (!bytes) return CodeSettings::load(std::nullopt);
        return CodeSettings::load(std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }
};

// Page numbers count from 0 while the label counts from 1: page 4 reads "Page 5 of 5".
TEST(OnboardingFlow, StartsOnTheWelcomePageAndPagesThroughFiveToGetStarted) {
    Harness h;
    EXPECT_EQ(h.flow.page(), 0);
    EXPECT_TRUE(h.flow.email().isEmpty());
    EXPECT_FALSE(h.flow.backShown());
    EXPECT_EQ(h.flow.pageLabel(), "Page 1 of 5");
    int finished = 0;
    QObject::connect(&h.flow, &OnboardingFlow::finished, [&] { ++finished; });
    for (int page = 1; page <= 4; ++page) {
        // Read before each step, so the title is checked on pages 0 to 3; page 4 is checked after
        // the loop.
        EXPECT_EQ(h.flow.forwardTitle(), "Continue");
        h.flow.forward();
        EXPECT_EQ(h.flow.page(), page);
        EXPECT_TRUE(h.flow.backShown());
    }
    EXPECT_EQ(h.flow.forwardTitle(), "Get Started");
    EXPECT_EQ(h.flow.pageLabel(), "Page 5 of 5");
    EXPECT_EQ(finished, 0);
    // On the last page forward() signals finished and leaves the page at 4, which is why back()
    // then lands on 3.
    h.flow.forward();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(h.flow.page(), 4);
    h.flow.back();
    EXPECT_EQ(h.flow.page(), 3);
}

// canSetUp() and setUp() have to agree: a row that may not be handed over must leave the request
// closed and empty even though setUp() is called regardless.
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
        // The main window is raised once for a hand-over and not at all for a refused address.
        EXPECT_EQ(h.broughtForward, c.handedOver ? 1 : 0);
    }
}

// The notice server decides here: the row tells what it answered and offers nothing to press, and
// the window's activation asks again.
TEST(OnboardingFlow, NotificationsRowFollowsTheNoticeServersAnswer) {
    Harness h;
    auto row = h.flow.notificationsRow();
    // No answer has been given yet. The request is already waiting by the first answerNotices()
    // below, without refresh() having been called.
    EXPECT_EQ(row.value("status"), "checking");
    EXPECT_EQ(row.value("statusText"), QString::fromUtf8("Checking\u2026"));
    EXPECT_EQ(row.value("title"), "Notifications");
    EXPECT_EQ(row.value("detail"), "Banners for new mail and codes.");
    EXPECT_EQ(row.value("systemImage"), "bell.badge");
    struct Case {
        OnboardingFlow::Notifications answer;
        QString status;
        QString statusText;
    };
    // Going back to allowed after denied shows that the row follows the latest answer and doesn't
    // stick at the warning.
    const Case cases[] = {{OnboardingFlow::Notifications::allowed, "ok", "Allowed"},
                          {OnboardingFlow::Notifications::denied, "warning", "Off"},
                          {OnboardingFlow::Notifications::allowed, "ok", "Allowed"}};
    int told = 0;
    QObject::connect(&h.flow, &OnboardingFlow::notificationsChanged, [&] { ++told; });
    for (const auto& c : cases) {
        h.answerNotices(c.answer);
        row = h.flow.notificationsRow();
        EXPECT_EQ(row.value("status"), c.status);
        EXPECT_EQ(row.value("statusText"), c.statusText);
        EXPECT_FALSE(row.contains("actionTitle"));
        EXPECT_TRUE(h.flow.shell()->mainIsPrimary());
        // This also supplies the request that the next round answers; without it answerNotices()
        // would find an empty slot.
        h.flow.refresh();  // the window came forward again: the server is asked again
    }
    // Three answers, three signals. The exact count also means that refresh() doesn't signal by
    // itself.
    EXPECT_EQ(told, 3);
    // An answer arriving after the window closed touches nothing.
    h.pendingNotices = nullptr;
    { OnboardingFlow gone(h.services()); }
    // The slot was emptied before the second flow was built, so a callback here must come from
    // that flow, which is destroyed by now. Calling it checks that the callback doesn't reach into
    // the dead object.
    ASSERT_TRUE(h.pendingNotices);
    h.pendingNotices(OnboardingFlow::Notifications::denied);
}

TEST(OnboardingFlow, AccountsHeadingFollowsTheAccountsAdded) {
    Harness h;
    EXPECT_EQ(h.flow.accountsHeading(), "Add your first account");
    // The heading is read again right after the list changes, with no accountsUpdated() or
    // refresh() in between, so it has to come from the current accounts.
    h.accounts = {{Uuid::random(), "work@example.org"}};
    EXPECT_EQ(h.flow.accountsHeading(), "Add another account");
}

// Once the address in the field is among the accounts it was added: the field empties for the
// next one. Any other address stays, and Add Another empties it on request.
TEST(OnboardingFlow, TheAddedAddressLeavesTheFieldForTheNextAccount) {
    Harness h;
    int told = 0;
    QObject::connect(&h.flow, &OnboardingFlow::accountsChanged, [&] { ++told; });
    // Differs from the account added below in case and in the blanks around it, so the match has
    // to ignore both.
    h.flow.setEmail(" Ann@Example.org\t");
    h.flow.accountsUpdated();
    EXPECT_EQ(h.flow.email(), " Ann@Example.org\t");  // not added yet
    h.accounts = {{Uuid::random(), "ann@example.org"}};
    h.flow.accountsUpdated();
    EXPECT_TRUE(h.flow.email().isEmpty());
    // accountsUpdated() signals on each call, whether or not it emptied the field: once before the
    // account existed, once after.
    EXPECT_EQ(told, 2);
    h.flow.setEmail("bob@example.org");
    h.flow.accountsUpdated();
    EXPECT_EQ(h.flow.email(), "bob@example.org");
    h.flow.addAnother();
    EXPECT_TRUE(h.flow.email().isEmpty());
}

// The codes settings are stored as one value, so flipping the switch means reading it, changing
// the surface and writing it back. The clipboard time of 300 and the digits flag are there to be
// lost if the rest isn't carried over.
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
    // Compares the whole settings, not just the surface, after one turn off and on.
    EXPECT_EQ(stored, custom);

    // A surface the person chose stays when the switch is turned on again.
    custom.surface = CodeSettings::Surface::notification;
    // Stored behind the flow's back while its switch is already on. Turning it on once more must
    // read this newer value and keep notification; writing card would undo the choice.
    const auto chosen = *custom.encoded();
    const auto* start = reinterpret_cast<const std::byte*>(chosen.data());
    ASSERT_TRUE(h.defaults->set(CodeSettings::defaultsKey, std::vector<std::byte>(start, start + chosen.size())));
    h.flow.setShowCodes(true);
    EXPECT_EQ(h.storedCodes().surface, CodeSettings::Surface::notification);
}

TEST(OnboardingFlow, WritingHelpTextFollowsTheSettingChangedElsewhere) {
    Harness h;
    const auto off = h.flow.writingHelpText();
    // A second domain on the same file plays the settings window, so the change reaches the flow
    // through the file, and refresh() is called before the text is read again.
    DefaultsDomain settingsWindow(h.defaults->fileURL());
    ASSERT_TRUE(settingsWindow.set(AppDefaults::aiWritingHelpKey, true));
    h.flow.refresh();
    EXPECT_NE(h.flow.writingHelpText(), off);
    EXPECT_TRUE(h.flow.writingHelpText().startsWith("Writing help is on"));
}

// The guide card and the set-up button follow the trimmed address: the provider's path decides the
// card's symbol, title, steps and link, and whether the hand-off may go ahead.
TEST(OnboardingFlow, GuideCardTellsWhatTheProviderNeeds) {
    // Some values mean "not checked" here: an empty title or button, and steps of -1. An empty
    // link is checked, and also means that no page may open.
    struct Case {
        QString typed;
        bool shown;
        QString title;
        QString symbol;
        QString button;
        int steps;
        QString pitfallSymbol;
        QString link;
        bool danger;
    };
    // The Outlook row is the refused path: the card is still shown, but marked as danger, with no
    // steps and no link. The row without a usable address shows no card at all and keeps the plain
    // button title.
    const Case cases[] = {
        {" jane@gmail.com\t", true, "Gmail: you'll paste an app password", "key", QString::fromUtf8("Set Up Gmail\u2026"), -1,
         "lightbulb", "Open Gmail's App-Password Page", false},
        {"me@Example.ORG", true, "example.org: Corvane checks the domain next", "server.rack",
         QString::fromUtf8("Set Up\u2026"), 2, "lightbulb", "", false},
        {"someone@outlook.com", true, "Outlook can't be added with this build", "exclamationmark.triangle", QString(), 0,
         "info.circle", "", true},
        {"me@pm.me", true, "", "lock.shield", QString(), 2, "lightbulb", "", false},
        {"not an address", false, "", "", QString::fromUtf8("Set Up\u2026"), 0, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Harness h;
        h.flow.setEmail(c.typed);
        const auto card = h.flow.guideCard();
        EXPECT_EQ(card.value("shown").toBool(), c.shown);
        // Stands before the skip for hidden cards, since the button has a title even when there is
        // no card.
        if (!c.button.isEmpty()) { EXPECT_EQ(h.flow.setUpTitle(), c.button); }
        if (!c.shown) continue;
        if (!c.title.isEmpty()) { EXPECT_EQ(card.value("title").toString(), c.title); }
        EXPECT_EQ(card.value("systemImage"), c.symbol);
        EXPECT_EQ(card.value("danger").toBool(), c.danger);
        EXPECT_EQ(card.value("pitfallSymbol"), c.pitfallSymbol);
        if (c.steps >= 0) { EXPECT_EQ(card.value("steps").toStringList().size(), c.steps); }
        EXPECT_EQ(card.value("linkTitle").toString(), c.link);
        // No Mac or Keychain is named on this desktop.
        for (const auto& line : card.value("steps").toStringList() + card.value("pitfalls").toStringList() +
                                    QStringList{card.value("title").toString()}) {
            EXPECT_FALSE(line.contains("Mac") || line.contains("Keychain")) << line.toStdString();
        }
        // Called for every shown card, also those without a link, where it must do nothing: the
        // opened list then stays empty.
        h.flow.openAppPasswordPage();
        EXPECT_EQ(h.opened.size(), c.link.isEmpty() ? 0 : 1);
    }
    Harness h;
    h.flow.setEmail(" jane@gmail.com\t");
    h.flow.openAppPasswordPage();
    // The address in the query is the trimmed one, although the field still holds the blanks
    // around it.
    EXPECT_EQ(h.opened, QStringList{"https://myaccount.google.com/apppasswords?authuser=jane@gmail.com"});
}

// Three is the last count listed in full. From four on the row names the first three and counts
// the rest: 5 accounts give "and 2 more".
TEST(OnboardingFlow, AccountsRowCountsAndNamesTheFirstThree) {
    struct Case {
        int count;
        QString status;
        QString statusText;
        QString detail;
    };
    const Case cases[] = {
        {0, "missing", "None yet", QString::fromUtf8("You can add more any time from the sidebar or Settings \u25B8 Accounts.")},
        {1, "ok", "1 added", "a1@example.org"},
        {3, "ok", "3 added", "a1@example.org, a2@example.org, a3@example.org"},
        {4, "ok", "4 added", "a1@example.org, a2@example.org, a3@example.org and 1 more"},
        {5, "ok", "5 added", "a1@example.org, a2@example.org, a3@example.org and 2 more"},
    };
    for (const auto& c : cases) {
        Harness h;
        // Numbered in the order added, so the expected detail also checks that the row keeps the
        // accounts' order.
        for (int i = 1; i <= c.count; ++i) h.accounts.emplace_back(Uuid::random(), "a" + std::to_string(i) + "@example.org");
        const auto row = h.flow.accountsRow();
        EXPECT_EQ(row.value("status"), c.status) << c.count;
        EXPECT_EQ(row.value("statusText"), c.statusText);
        EXPECT_EQ(row.value("detail"), c.detail);
        EXPECT_EQ(row.value("canAddAnother").toBool(), c.count > 0);
    }
}

// Work takes the accounts at the person's own domains, Home those at mail services; once the book
// holds profiles the row shows them, and Create with nothing left to suggest writes nothing.
TEST(OnboardingFlow, ProfilesRowSuggestsWorkAndHomeAndCreatesThem) {
    Harness h;
    // The first account sits at a domain of its own and goes to Work; the second is at a mail
    // service and goes to Home. One of each is what makes a suggestion possible.
    const Uuid company = Uuid::random(), personal = Uuid::random();
    h.accounts = {{company, "ann@acme-tools.example"}, {personal, "ann@yahoo.co.jp"}};
    int told = 0;
    QObject::connect(&h.flow, &OnboardingFlow::profilesChanged, [&] { ++told; });
    auto row = h.flow.profilesRow();
    EXPECT_TRUE(row.value("shown").toBool());
    EXPECT_EQ(row.value("title"), "Suggested: Work and Home");
    EXPECT_EQ(row.value("detail"), QString::fromUtf8("Work: 1 \u00B7 Home: 1"));
    EXPECT_EQ(row.value("statusText"), "Not yet");
    EXPECT_TRUE(row.value("canCreate").toBool());

    h.flow.createProfiles();
    // An ASSERT because the lines below index both entries; with fewer the test has to stop here.
    ASSERT_EQ(h.added.size(), 2u);
    EXPECT_EQ(h.added[0].name, "Work");
    EXPECT_EQ(h.added[0].symbol, "briefcase");
    EXPECT_EQ(h.added[0].colorIndex, 0);
    EXPECT_EQ(h.added[0].accountIDs, std::vector<Uuid>{company});
    EXPECT_EQ(h.added[1].name, "Home");
    EXPECT_EQ(h.added[1].symbol, "house");
    EXPECT_EQ(h.added[1].colorIndex, 2);
    EXPECT_EQ(h.added[1].accountIDs, std::vector<Uuid>{personal});
    // The harness put the new profiles into its book, so the same row now lists them by name in
    // place of the suggestion.
    row = h.flow.profilesRow();
    EXPECT_EQ(row.value("title"), "Your profiles");
    EXPECT_EQ(row.value("detail"), "Work, Home");
    EXPECT_EQ(row.value("statusText"), "Ready");
    EXPECT_FALSE(row.value("canCreate").toBool());
    // The harness's addProfiles doesn't call the watcher, so this signal comes from
    // createProfiles() itself. The test asks for at least one and leaves the exact number open.
    EXPECT_GE(told, 1);

    // A profile made in Settings meanwhile: the book tells, and Create has nothing left to do.
    h.added.clear();
    // The book is no longer empty, so this second Create must not reach addProfiles; added was
    // cleared first to make such a call visible.
    h.flow.createProfiles();
    EXPECT_TRUE(h.added.empty());
    // A name of nothing but blanks and a line break is shown as "Untitled", so the list has no gap
    // in it.
    h.profiles.front().name = " \n ";
    ASSERT_TRUE(h.profilesChanged);
    // Counted from here because earlier steps have signalled already; one call of the watcher must
    // give exactly one signal.
    const int before = told;
    h.profilesChanged();
    EXPECT_EQ(told, before + 1);
    EXPECT_EQ(h.flow.profilesRow().value("detail"), "Untitled, Home");

    // Nothing to suggest: one kind of account only, or a single account.
    for (const auto& accounts : {std::vector<std::pair<Uuid, std::string>>{{Uuid::random(), "a@gmail.com"},
                                                                            {Uuid::random(), "b@gmx.fr"},
                                                                            {Uuid::random(), "c@outlook.com"}},
                                 std::vector<std::pair<Uuid, std::string>>{{Uuid::random(), "a@acme-tools.example"}}}) {
        // The first list has three accounts, all at mail services, so there would be no Work; the
        // second has one account at its own domain, so no Home.
        Harness none;
        none.accounts = accounts;
        const auto closing = none.flow.profilesRow();
        EXPECT_FALSE(closing.value("shown").toBool());
        EXPECT_TRUE(closing.value("closingText").toString().startsWith(QString::fromUtf8("Nothing to do now \u2014")));
        // Create is called although the row isn't shown: it must check for itself that there is
        // nothing to suggest.
        none.flow.createProfiles();
        EXPECT_TRUE(none.added.empty());
    }
}

// Two of the five facts read the settings: writing help and private notifications (the lock on its
// own doesn't make notices private).
TEST(OnboardingFlow, PrivacyFactsReadWritingHelpAndPrivateNotifications) {
    // An empty optional leaves the setting unwritten, so the first row tests what the facts say
    // with nothing stored, which differs from a stored false.
    struct Case {
        std::optional<bool> writingHelp;
        std::optional<bool> privateNotifications;
        QString fourth;
        QString fifth;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "AI writing help is off.", "Want banners without sender or subject?"},
        {true, false, QString::fromUtf8("Writing help is on (Settings \u25B8 AI)."), "Want banners without sender or subject?"},
        {false, true, "AI writing help is off.", QString::fromUtf8("Notifications are private: they say only \u201CNew message\u201D.")},
    };
    for (const auto& c : cases) {
        Harness h;
        if (c.writingHelp) { ASSERT_TRUE(h.defaults->set(AppDefaults::aiWritingHelpKey, *c.writingHelp)); }
        if (c.privateNotifications) h.storeAppLock(*c.privateNotifications);
        const auto facts = h.flow.privacyFacts();
        // Stops the test if the count is off, since entries 3 and 4 are read by index below.
        ASSERT_EQ(facts.size(), 5);
        EXPECT_EQ(facts[3].toMap().value("symbol"), "sparkles");
        EXPECT_TRUE(facts[3].toMap().value("text").toString().startsWith(c.fourth)) << facts[3].toMap().value("text").toString().toStdString();
        EXPECT_TRUE(facts[4].toMap().value("text").toString().startsWith(c.fifth)) << facts[4].toMap().value("text").toString().toStdString();
    }
}

// The pages' fixed texts name this desktop's things: no Mac, Keychain, Spotlight or Mac key glyphs.
TEST(OnboardingFlow, PagesSpeakOfThisDesktop) {
    // Gathers the fixed texts into one list and searches them together. Every value of each
    // entry's map is taken, so symbol names are searched as well as titles and texts.
    Harness h;
    QStringList lines{OnboardingFlow::profilesSubtitle(), OnboardingFlow::codesDetail()};
    for (const auto& list : {OnboardingFlow::welcomeHighlights(), OnboardingFlow::profilesHighlights(),
                             OnboardingFlow::codesHighlights(), h.flow.privacyFacts()})
        for (const auto& entry : list)
            for (const auto& value : entry.toMap()) lines << value.toString();
    for (const auto& line : lines)
        for (const char* mac : {"Mac", "Keychain", "Spotlight", "Pellory", "\u2303"}) {
            // A case-sensitive search within the text, so a longer word that contains "Mac" fails
            // as well.
            EXPECT_FALSE(line.contains(QString::fromUtf8(mac))) << line.toStdString();
        }
    // The checks above would pass on empty texts; these two make sure that this desktop's own
    // wording is there.
    EXPECT_TRUE(OnboardingFlow::profilesSubtitle().contains(QString::fromUtf8("Alt+1\u2026Alt+9")));
    EXPECT_EQ(OnboardingFlow::codesHighlights()[0].toMap().value("title"), "Kept on this computer");
}

}  // namespace
}  // namespace corvane
