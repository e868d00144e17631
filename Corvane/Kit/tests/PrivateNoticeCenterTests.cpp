/*
 * Checks how an app lock redacts notices and filters clicks, buttons and typed replies. shown() is
 * static and is tested as a plain function over a table of lock states. The other tests wrap a
 * fake service in a PrivateNoticeCenter, set a handler on the center, then fire the callback the
 * center installed on the service and look at what comes through. The center reads its lock state
 * from a callable that captures a local by reference, so changing that local is how a test opens
 * or closes the lock.
 */
#include <gtest/gtest.h>

#include "Kit/core/PrivateNoticeCenter.h"

namespace corvane {
namespace {

// Fills the fields that redaction replaces or clears, plus the link it must keep. Separate calls
// give equal requests, so a test can compare a result with a fresh one.
NotificationRequest newMailNotice() {
    NotificationRequest request;
    request.identifier = "n1";
    request.title = "Anna Berg";
    request.subtitle = "Dinner on Friday";
    request.body = "Shall we say eight?";
    request.link = "corvane://message/1";
    request.actions = {{"ARCHIVE", "Archive"}, {"REPLY", "Reply"}};
    request.replyAction = "REPLY";
    return request;
}

TEST(PrivateNoticeCenter, HidesSenderSubjectPreviewAndActionsWhenPrivateOrLocked) {
    struct Case {
        const char* name;
        bool enabled;
        bool locked;
        bool privateNotifications;
        bool hidden;
    };
    // A notice is hidden when the lock is both enabled and closed, or when private notifications
    // are on, even with the lock off. The last row holds that isLocked alone hides nothing.
    const Case cases[] = {
        {"lock off", false, false, false, false},
        {"lock on, open", true, false, false, false},
        {"lock on, closed", true, true, false, true},
        {"private notifications", false, false, true, true},
        {"locked flag without the lock", false, true, false, false},
    };
    for (const auto& c : cases) {
        PrivateNoticeCenter::LockState state;
        state.settings.isEnabled = c.enabled;
        state.settings.privateNotifications = c.privateNotifications;
        state.isLocked = c.locked;
        const auto shown = PrivateNoticeCenter::shown(newMailNotice(), state);
        if (!c.hidden) {
            EXPECT_EQ(shown, newMailNotice()) << c.name;
            continue;
        }
        EXPECT_EQ(shown.title, "Corvane") << c.name;
        EXPECT_EQ(shown.subtitle, "") << c.name;
        EXPECT_EQ(shown.body, "New message") << c.name;
        EXPECT_TRUE(shown.actions.empty()) << c.name;
        EXPECT_FALSE(shown.replyAction) << c.name;
        EXPECT_EQ(shown.link, newMailNotice().link) << c.name;  // a click still opens the app
    }
}

// Stands in for the desktop's service: hands the reply handler to the test.
class ReplyingService final : public NotificationCenter {
public:
    void requestAuthorization() override {}
    void add(const NotificationRequest&) override {}
    void removeDelivered(const std::vector<std::string>&) override {}
    // What lands here is the center's own handler, not the test's, so calling these members runs
    // the center's filter first.
    void setActivationHandler(ActivationHandler handler) override { activation = std::move(handler); }
    void setActionHandler(ActionHandler handler) override { action = std::move(handler); }
    void setReplyHandler(ReplyHandler handler) override { reply = std::move(handler); }
    ActivationHandler activation;
    ActionHandler action;
    ReplyHandler reply;
};

TEST(PrivateNoticeCenter, ATypedReplyIsDroppedWhileTheLockIsClosed) {
    auto service = std::make_shared<ReplyingService>();
    PrivateNoticeCenter::LockState state;
    state.settings.isEnabled = true;
    PrivateNoticeCenter center(service, [&state] { return state; });
    std::vector<std::string> taken;
    center.setReplyHandler([&](const std::string& identifier, const std::string&, const std::string& text) {
        taken.push_back(identifier + ": " + text);
    });
    ASSERT_TRUE(service->reply);
    service->reply("n1", "REPLY", "open");
    state.isLocked = true;
    service->reply("n1", "REPLY", "locked");
    // isLocked is still true, so this reply passes only because the lock is no longer enabled. The
    // "locked" text is neither delivered at once nor released by this later reply.
    state.settings.isEnabled = false;
    service->reply("n1", "REPLY", "lock off");
    EXPECT_EQ(taken, (std::vector<std::string>{"n1: open", "n1: lock off"}));
}

TEST(PrivateNoticeCenter, ButtonsOnlyBringTheAppToItsLockScreenWhileTheLockIsClosed) {
    // Notices posted before the lock closed keep their Archive, Trash and Mark as Read buttons.
    auto service = std::make_shared<ReplyingService>();
    PrivateNoticeCenter::LockState state;
    state.settings.isEnabled = true;
    PrivateNoticeCenter center(service, [&state] { return state; });
    std::vector<std::string> acted;
    int shownApp = 0;
    center.setActivationHandler([&](const std::optional<std::string>& link) {
        // The app comes forward without a link, so the notice's message isn't opened.
        EXPECT_FALSE(link);
        ++shownApp;
    });
    center.setActionHandler([&](const std::string& identifier, const std::string& key) {
        acted.push_back(identifier + ": " + key);
    });
    ASSERT_TRUE(service->action);
    service->action("n1", "ARCHIVE");
    state.isLocked = true;
    // Each of the three presses skips the action handler and calls the activation handler once:
    // shownApp ends at 3 and acted gets no "n2" entry.
    for (const char* key : {"ARCHIVE", "TRASH", "MARK_READ"}) service->action("n2", key);
    state.settings.isEnabled = false;
    service->action("n3", "TRASH");
    EXPECT_EQ(acted, (std::vector<std::string>{"n1: ARCHIVE", "n3: TRASH"}));
    EXPECT_EQ(shownApp, 3);
}

// A click on a notice names its message, which opening would mark read on the server.
TEST(PrivateNoticeCenter, AClickOnANoticeOnlyBringsTheAppToItsLockScreenWhileTheLockIsClosed) {
    auto service = std::make_shared<ReplyingService>();
    PrivateNoticeCenter::LockState state;
    PrivateNoticeCenter center(service, [&state] { return state; });
    std::vector<std::optional<std::string>> opened;
    center.setActivationHandler([&](const std::optional<std::string>& link) { opened.push_back(link); });
    ASSERT_TRUE(service->activation);
    const std::string message = "corvane://message?account=A&mailbox=INBOX&uid=7";
    struct Case {
        bool lockOn;
        bool closed;
        std::optional<std::string> opens;
    };
    // Only enabled and closed together turn the link into nullopt. The click itself must still
    // arrive exactly once in each row, which the one-element vector checks.
    for (const Case& c : {Case{false, false, message}, Case{true, false, message}, Case{true, true, std::nullopt},
                          Case{false, true, message}}) {
        state.settings.isEnabled = c.lockOn;
        state.isLocked = c.closed;
        opened.clear();
        service->activation(message);
        EXPECT_EQ(opened, (std::vector<std::optional<std::string>>{c.opens})) << c.lockOn << c.closed;
    }
}

}  // namespace
}  // namespace corvane
