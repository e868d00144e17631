#include "Shell/qt/CorvaneAppDelegate.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "Kit/tests/QtTestApp.h"
#include "Shell/core/SystemRouter.h"
#include "Surfaces/CorvaneLink.h"

namespace corvane {
namespace {

using test::runUntil;

struct Harness {
    std::vector<SystemRouter::Request> performed;
    SystemRouter router{[](std::function<void()> f) { QTimer::singleShot(0, std::move(f)); }};
    std::vector<std::string> log;
    Harness() {
        test::qtApp();
        router.registerPerformer([this](const SystemRouter::Request& r) { performed.push_back(r); });
    }
    CorvaneAppDelegate::Hooks hooks(CorvaneAppDelegate::QuitPreparation preparation) {
        CorvaneAppDelegate::Hooks h;
        h.quitPreparation = [preparation] { return preparation; };
        h.saveOpenDrafts = [this] { log.push_back("compose windows"); };
        h.flushDraftJournal = [this] { log.push_back("journal"); };
        h.clearTemporaryAttachments = [this](bool now) { log.push_back(now ? "clear now" : "clear later"); };
        h.quitWait = std::chrono::milliseconds(200);
        return h;
    }
};

// The compose windows' last saves start first, so their editors' pending edits reach the journal
// before it is flushed.
TEST(CorvaneAppDelegate, QuitWithoutAStoreTerminatesAtOnceAfterTheComposeWindowsAndTheJournal) {
    Harness h;
    CorvaneAppDelegate delegate(h.router, h.hooks(nullptr));
    bool replied = false;
    EXPECT_EQ(delegate.applicationShouldTerminate([&] { replied = true; }),
              CorvaneAppDelegate::TerminateReply::terminateNow);
    EXPECT_FALSE(replied);
    EXPECT_EQ(h.log, (std::vector<std::string>{"compose windows", "journal"}));
    EXPECT_TRUE(CorvaneAppDelegate::appIsQuitting());
}

TEST(CorvaneAppDelegate, QuitRepliesWhenThePreparationFinishesOrTheWaitRunsOut) {
    for (bool hangs : {false, true}) {
        Harness h;
        std::vector<std::string> order;
        std::function<void()> finishPreparation;
        CorvaneAppDelegate delegate(h.router, h.hooks([&](std::function<void()> done) {
            order.push_back("preparation started");
            finishPreparation = std::move(done);
        }));
        EXPECT_EQ(delegate.applicationShouldTerminate([&] { order.push_back("reply"); }),
                  CorvaneAppDelegate::TerminateReply::terminateLater);
        ASSERT_TRUE(runUntil([&] { return bool(finishPreparation); }));
        if (!hangs) finishPreparation();
        ASSERT_TRUE(runUntil([&] { return order.size() == 2; }));
        // A preparation that reports after the wait ran out changes nothing.
        if (hangs) finishPreparation();
        QCoreApplication::processEvents();
        EXPECT_EQ(order, (std::vector<std::string>{"preparation started", "reply"})) << "hangs " << hangs;
    }
}

TEST(CorvaneAppDelegate, ASearchResultHoldingAnAppLinkIsRouted) {
    Harness h;
    CorvaneAppDelegate delegate(h.router, h.hooks(nullptr));
    const auto account = Uuid::random();
    const auto link = QString::fromStdString(CorvaneLink::message(account, "INBOX", 7).url().string());
    const QString key = CorvaneAppDelegate::searchResultIdentifierKey;
    struct Case {
        QString type;
        QVariantMap info;
        bool handled;
    };
    const Case cases[] = {
        {CorvaneAppDelegate::searchResultActivity, {{key, link}}, true},
        {CorvaneAppDelegate::searchResultActivity, {{key, "https://example.com/"}}, false},
        {CorvaneAppDelegate::searchResultActivity, {{key, 12}}, false},
        {CorvaneAppDelegate::searchResultActivity, {}, false},
        {"browsing", {{key, link}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(delegate.continueUserActivity(c.type, c.info), c.handled) << c.type.toStdString();
    ASSERT_TRUE(runUntil([&] { return !h.performed.empty(); }));
    QCoreApplication::processEvents();
    const std::vector<SystemRouter::Request> expected{SystemRouter::RevealMessage{account, "INBOX", 7}};
    EXPECT_EQ(h.performed, expected);
}

TEST(CorvaneAppDelegate, TemporaryAttachmentsAreClearedLaterAtLaunchAndAtOnceAtQuit) {
    Harness h;
    CorvaneAppDelegate delegate(h.router, h.hooks(nullptr));
    delegate.applicationWillFinishLaunching();
    delegate.applicationWillTerminate();
    EXPECT_EQ(h.log, (std::vector<std::string>{"clear later", "clear now"}));
}

}  // namespace
}  // namespace corvane
