/*
 * Exercises the app delegate's launch, quit and search-result handling with hooks that log their
 * calls in place of the real work. A quit runs the draft hooks in a fixed order, then either ends
 * at once or waits a limited time for a preparation to report back. Links found in search results
 * go through a real SystemRouter, whose work is posted to the Qt event loop, so the tests have to
 * turn that loop before they look at what was performed.
 */
#include "Shell/qt/CorvaneAppDelegate.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <asio/io_context.hpp>
#include <filesystem>

#include "Kit/tests/QtTestApp.h"
#include "Support/Clock.h"
#include "Writing/core/DraftJournalStore.h"
#include "Shell/core/SystemRouter.h"
#include "Surfaces/CorvaneLink.h"

namespace corvane {
namespace {

using test::runUntil;

struct Harness {
    std::vector<SystemRouter::Request> performed;
    // The zero timer runs each function on a later pass of the event loop, so a request is
    // performed only after the call that made it has returned.
    SystemRouter router{[](std::function<void()> f) { QTimer::singleShot(0, std::move(f)); }};
    std::vector<std::string> log;
    Harness() {
        test::qtApp();
        router.registerPerformer([this](const SystemRouter::Request& r) { performed.push_back(r); });
    }
    CorvaneAppDelegate::Hooks hooks(CorvaneAppDelegate::QuitPreparation preparation) {
        CorvaneAppDelegate::Hooks h;
        // A null preparation means there is nothing to wait for, and the delegate can answer
        // terminateNow.
        h.quitPreparation = [preparation] { return preparation; };
        h.draftJournalQuitting = [this] { log.push_back("journal quitting"); };
        h.saveOpenDrafts = [this] { log.push_back("compose windows"); };
        h.flushDraftJournal = [this] { log.push_back("journal"); };
        // The flag is logged as a word, so the log shows the timing asked for as well as the call.
        h.clearTemporaryAttachments = [this](bool now) { log.push_back(now ? "clear now" : "clear later"); };
        // This bounds the wait for a preparation that never reports, and keeps the hanging case
        // short.
        h.quitWait = std::chrono::milliseconds(200);
        return h;
    }
};

// The journal hears of the quit first, so the compose windows' last saves keep its copies; their
// editors' pending edits reach the journal before it is flushed.
TEST(CorvaneAppDelegate, QuitWithoutAStoreTerminatesAtOnceAfterTheComposeWindowsAndTheJournal) {
    Harness h;
    CorvaneAppDelegate delegate(h.router, h.hooks(nullptr));
    bool replied = false;
    EXPECT_EQ(delegate.applicationShouldTerminate([&] { replied = true; }),
              CorvaneAppDelegate::TerminateReply::terminateNow);
    // The return value alone is the answer here; the callback belongs to terminateLater.
    EXPECT_FALSE(replied);
    EXPECT_EQ(h.log, (std::vector<std::string>{"journal quitting", "compose windows", "journal"}));
    EXPECT_TRUE(CorvaneAppDelegate::appIsQuitting());
}

// A window saved at the quit (its server copy then equal to the journal's) comes back at the
// next start all the same: the journal keeps it.
TEST(CorvaneAppDelegate, EveryComposeWindowSavedAtTheQuitKeepsItsJournalCopy) {
    Harness h;
    const auto root = std::filesystem::temp_directory_path() / ("corvane-quit-" + Uuid::random().string());
    // Nothing posted to this executor runs until background.run() is called, further down.
    asio::io_context background;
    auto journal = std::make_shared<DraftJournalStore>(root / "Drafts", background.get_executor(),
                                                       std::make_shared<SystemClock>());
    ComposeDraft draft;
    draft.id = Uuid::random();
    draft.subject = "Open at the quit";
    journal->save(draft.id, draft, {});
    journal->setOpen(draft.id, true);
    auto hooks = h.hooks(nullptr);
    // This replaces the logging hook. It must take effect before saveOpenDrafts, because the
    // journal keeps its copies only once it knows of the quit.
    hooks.draftJournalQuitting = [&] { journal->setQuitting(); };
    // What a window's last save does once the Drafts mailbox has the draft.
    hooks.saveOpenDrafts = [&] {
        // The content passed on is the very content saved above, so the copy counts as saved;
        // without the earlier setQuitting() it could be forgotten here.
        journal->setOpen(draft.id, false);
        journal->forgetIfSaved(draft.id, draft.content());
    };
    hooks.flushDraftJournal = [&] { journal->flush(); };
    CorvaneAppDelegate delegate(h.router, std::move(hooks));
    delegate.applicationShouldTerminate([] {});
    // Runs the posted journal work until none is left, so that the file check below sees its final
    // state.
    background.run();
    EXPECT_TRUE(journal->contains(draft.id));
    EXPECT_TRUE(std::filesystem::exists(root / "Drafts" / draft.id.string()));
    // The journal is let go before the folder it writes to is removed.
    journal.reset();
    std::filesystem::remove_all(root);
}

TEST(CorvaneAppDelegate, QuitRepliesWhenThePreparationFinishesOrTheWaitRunsOut) {
    for (bool hangs : {false, true}) {
        Harness h;
        std::vector<std::string> order;
        // Keeps the delegate's completion callback, so the test decides when the preparation
        // finishes, or that it hangs.
        std::function<void()> finishPreparation;
        CorvaneAppDelegate delegate(h.router, h.hooks([&](std::function<void()> done) {
            order.push_back("preparation started");
            finishPreparation = std::move(done);
        }));
        EXPECT_EQ(delegate.applicationShouldTerminate([&] { order.push_back("reply"); }),
                  CorvaneAppDelegate::TerminateReply::terminateLater);
        // The preparation need not have started when applicationShouldTerminate() returns, so the
        // loop is turned until it has handed over its callback.
        ASSERT_TRUE(runUntil([&] { return bool(finishPreparation); }));
        if (!hangs) finishPreparation();
        // The two entries are the start and the reply. When the preparation hangs, only the 200 ms
        // limit can bring the second one.
        ASSERT_TRUE(runUntil([&] { return order.size() == 2; }));
        // A preparation that reports after the wait ran out changes nothing.
        if (hangs) finishPreparation();
        // Gives a second reply the chance to arrive; it would show as a third entry in the order.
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
    // Each later row departs from the first, which is the one that is handled: a link that isn't
    // the app's, a value that isn't text, no info at all, and another activity type.
    const Case cases[] = {
        {CorvaneAppDelegate::searchResultActivity, {{key, link}}, true},
        {CorvaneAppDelegate::searchResultActivity, {{key, "https://example.com/"}}, false},
        {CorvaneAppDelegate::searchResultActivity, {{key, 12}}, false},
        {CorvaneAppDelegate::searchResultActivity, {}, false},
        {"browsing", {{key, link}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(delegate.continueUserActivity(c.type, c.info), c.handled) << c.type.toStdString();
    ASSERT_TRUE(runUntil([&] { return !h.performed.empty(); }));
    // One more pass, so that a request wrongly routed from the other four rows would show up in
    // the comparison.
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
