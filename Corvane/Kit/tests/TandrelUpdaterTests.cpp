/*
 * Runs the updater against a local HTTPS server, from start() through a background check to the
 * person's own check. The first of these checks records a version to offer; the second downloads
 * and saves the archive. Both go on after the call returns, so the tests turn the event loop until
 * canCheckForUpdates() is true again and read the results after that. Settings, downloads and
 * activations are redirected into the fixture, where the tests can look at them.
 */
#include "Kit/qt/TandrelUpdater.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <filesystem>
#include <memory>

#include <QSignalSpy>

#include "Kit/tests/QtTestApp.h"
#include "Kit/tests/UpdateFeedFixture.h"
#include "Platform/DefaultsDomain.h"
#include "https/TokenEndpointServer.h"

namespace corvane {
namespace {

using corvane::testing::TokenEndpointServer;

// Gives every test an empty folder, a defaults store and a signing key of its own. The server is
// shared, so each test publishes under file names that no other test here uses.
class TandrelUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtApp();
        // The process id keeps parallel runs apart, and the test's name keeps tests of one run
        // apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("corvane-updater-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        defaults_ = std::make_shared<DefaultsDomain>(folder_ / "Defaults.json");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    TandrelUpdater::Environment environment(BundleInfo::Dictionary info) {
        TandrelUpdater::Environment environment;
        environment.defaults = defaults_;
        environment.info = std::move(info);
        // Named but not created, so its absence later proves that nothing was downloaded.
        environment.downloads = folder_ / "Downloads";
        // Captures the fixture, so an updater must be gone before the fixture is; the tests keep
        // theirs as local variables.
        environment.activate = [this] { ++activations_; };
        environment.caFile = TokenEndpointServer::shared().caFile();
        return environment;
    }

    // Carries no SUFeedURL, so the feed has to come from start(). The default version lies below
    // the 0.2.0 that the tests publish, which makes an update available.
    BundleInfo::Dictionary signedBuild(const std::string& version = "0.1.0") {
        return {{"CFBundleVersion", version}, {"SUPublicEDKey", key_.publicKeyBase64()}};
    }

    // Its public half goes into the build's Info values and it also signs what is published; a
    // second key object for either side would make the signatures fail.
    test::SigningKey key_;
    std::filesystem::path folder_;
    std::shared_ptr<DefaultsDomain> defaults_;
    int activations_ = 0;
};

TEST_F(TandrelUpdaterTest, UntilStartedOrWithoutAFeedNothingRunsAndTheReasonIsShown) {
    TandrelUpdater updater(environment({}));
    EXPECT_EQ(updater.disabledReason(), "Updater not started.");
    EXPECT_FALSE(updater.isRunning());
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    EXPECT_EQ(updater.lastCheckedText(), "Last checked: never");
    // Before start() both calls do nothing: no activation is counted and no setting is switched on
    // in the defaults.
    updater.checkForUpdates();
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_EQ(activations_, 0);
    EXPECT_FALSE(defaults_->boolean(TandrelUpdater::automaticChecksKey));

    updater.start(std::nullopt);
    EXPECT_EQ(updater.disabledReason(), "No SUFeedURL in Info.plist and no feed URL passed to start(feedURL:).");
    EXPECT_FALSE(updater.isRunning());
}

TEST_F(TandrelUpdaterTest, AfterADisabledSetUpAStartResolvesAgainButARunningUpdaterIsNeverRestarted) {
    BundleInfo::Dictionary info = signedBuild();
    TandrelUpdater updater(environment(info));
    updater.start(std::string("http://localhost/appcast.xml"));
    EXPECT_EQ(updater.disabledReason(), "Feed URL must be https: http://localhost/appcast.xml");

    const std::string feed = test::publishFeed(key_, "restart.xml", "0.2.0", "restart.tar.gz", "archive");
    updater.start(feed);
    EXPECT_TRUE(updater.isRunning());
    EXPECT_EQ(updater.disabledReason(), std::nullopt);
    EXPECT_TRUE(updater.canCheckForUpdates());

    // This URL was refused by the first start() above. That the updater keeps running without a
    // reason shows the call is ignored, not resolved again.
    updater.start(std::string("http://localhost/other.xml"));
    EXPECT_TRUE(updater.isRunning());
    EXPECT_EQ(updater.disabledReason(), std::nullopt);
}

TEST_F(TandrelUpdaterTest, WritingTheAutomaticSettingToItsCurrentValueAnnouncesNothing) {
    TandrelUpdater updater(environment(signedBuild()));
    updater.start(test::publishFeed(key_, "auto.xml", "0.2.0", "auto.tar.gz", "archive"));
    QSignalSpy changes(&updater, &TandrelUpdater::automaticallyChecksForUpdatesChanged);
    // Nothing has been stored yet, so automatic checks are on by default once the updater runs.
    // The next call relies on this to be a write of the same value.
    ASSERT_TRUE(updater.automaticallyChecksForUpdates());
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_EQ(changes.count(), 0);
    updater.setAutomaticallyChecksForUpdates(false);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(defaults_->boolean(TandrelUpdater::automaticChecksKey), false);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
}

TEST_F(TandrelUpdaterTest, PendingTitlesTrimTheVersion) {
    EXPECT_EQ(TandrelUpdater::updateAvailableTitle(std::nullopt), std::nullopt);
    // A blank version still means an update is pending, so the title stays and drops its brackets;
    // no version at all gives no title.
    EXPECT_EQ(TandrelUpdater::updateAvailableTitle(std::string("  \n")), "Update Available…");
    EXPECT_EQ(TandrelUpdater::updateAvailableTitle(std::string(" 1.2 ")), "Update Available (1.2)…");
}

TEST_F(TandrelUpdaterTest, AScheduledCheckOnlyOffersTheVersionAndThePersonsCheckSavesTheVerifiedArchive) {
    const std::string archive = "signed archive of 0.2";
    const std::string feed = test::publishFeed(key_, "offer.xml", "0.2.0", "Corvane-0.2.tar.gz", archive, "0.2");
    TandrelUpdater updater(environment(signedBuild()));
    updater.start(feed);

    updater.checkInBackground();
    // Read before the event loop turns, so the check must be marked as running within the call
    // itself.
    EXPECT_FALSE(updater.canCheckForUpdates()) << "one check at a time";
    ASSERT_TRUE(test::runUntil([&] { return updater.canCheckForUpdates(); }));
    EXPECT_EQ(updater.pendingUpdateVersion(), "0.2");
    EXPECT_EQ(updater.updateAvailableTitle(), "Update Available (0.2)…");
    EXPECT_EQ(updater.updateRowText(), "Version 0.2 is available");
    EXPECT_TRUE(updater.lastUpdateCheckDate().isValid());
    EXPECT_TRUE(defaults_->integer(TandrelUpdater::lastCheckKey));
    // The version is on offer, yet neither an archive nor a folder has been written and the app
    // was not brought forward.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Downloads"));
    EXPECT_EQ(activations_, 0);

    updater.checkForUpdates();
    // Counted before waiting: activation belongs to the start of the person's check, not to its
    // result.
    EXPECT_EQ(activations_, 1);
    ASSERT_TRUE(test::runUntil([&] { return updater.canCheckForUpdates(); }));
    // Saving the archive settles the offer, so version and title both go away.
    EXPECT_EQ(updater.pendingUpdateVersion(), std::nullopt);
    EXPECT_EQ(updater.updateAvailableTitle(), std::nullopt);
    const auto saved = folder_ / "Downloads" / "Corvane-0.2.tar.gz";
    EXPECT_TRUE(std::filesystem::exists(saved));
    // The sentence shows the display version 0.2, not the 0.2.0 used for comparing.
    EXPECT_EQ(updater.statusText().toStdString(), "Corvane 0.2 was saved to " + saved.string() + ".");
}

TEST_F(TandrelUpdaterTest, ABuildThatIsCurrentSaysSo) {
    // The build equals the published version, and an equal version is not an update.
    TandrelUpdater updater(environment(signedBuild("0.2.0")));
    updater.start(test::publishFeed(key_, "current.xml", "0.2.0", "current.tar.gz", "archive"));
    updater.checkForUpdates();
    ASSERT_TRUE(test::runUntil([&] { return updater.canCheckForUpdates(); }));
    EXPECT_EQ(updater.statusText(), "Corvane is up to date.");
    EXPECT_EQ(updater.pendingUpdateVersion(), std::nullopt);
}

}  // namespace
}  // namespace corvane
