// What a new-mail notice shows: the sender, the subject and the preview, with a one-time code kept
// off the banner.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Accounts/MailAccount.h"
#include "MailStore/core/MailNotifier.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationRequest.h"
#include "Support/tests/TestCalendar.h"
#include "Support/tests/TimeSettings.h"

namespace corvane {
namespace {

// Keeps what the notifier posts, and the action handler it installs, so a test can press a
// notice's button by calling `action` itself.
class RecordingCenter final : public NotificationCenter {
public:
    void requestAuthorization() override {}
    void add(const NotificationRequest& request) override { added.push_back(request); }
    void removeDelivered(const std::vector<std::string>&) override {}
    void setActivationHandler(ActivationHandler) override {}
    void setActionHandler(ActionHandler handler) override { action = std::move(handler); }
    std::vector<NotificationRequest> added;
    ActionHandler action;
};

TEST(MailNotifierNotice, AOneTimeCodeInTheSubjectOrPreviewIsKeptOffTheNotice) {
    struct Case {
        std::string subject, snippet, subtitle, body;
    };
    // A code in the subject is masked in place, while a preview is replaced whole. In the second
    // row the preview holds no code itself, yet it is replaced because the subject has one; in the
    // third the code is in the preview alone, so the subject stays as it is.
    const Case cases[] = {
        {"Lunch on Friday", "Shall we meet at noon?", "Lunch on Friday", "Shall we meet at noon?"},
        {"Your sign-in code is 482913", "Use it within 10 minutes.", "Your sign-in code is [code hidden]",
         "Contains a verification code."},
        {"Sign in to Example", "Your verification code is 553187.", "Sign in to Example", "Contains a verification code."},
    };
    MailAccount account;
    account.id = Uuid::random();
    account.email = "me@example.test";
    for (const auto& c : cases) {
        // A new center for each case, so the count of one below covers this case's notice alone.
        auto center = std::make_shared<RecordingCenter>();
        MailNotifier notifier(center);
        MessageSummary message;
        message.uid = 7;
        message.mailbox = "INBOX";
        message.subject = c.subject;
        message.snippet = c.snippet;
        notifier.notifyNewMail({message}, account, "INBOX", "default");
        ASSERT_EQ(center->added.size(), 1u) << c.subject;
        EXPECT_EQ(center->added[0].subtitle, c.subtitle);
        EXPECT_EQ(center->added[0].body, c.body);
    }
}

// A follow-up reminder dates the message in the person's time format, not their language's.
TEST(MailNotifierNotice, AFollowUpReminderDatesTheMessageInThePersonsTimeFormat) {
    // The two locales differ on purpose: the expected "5 Mar 2026" is in British order, where the
    // American one would put the month first.
    const testing::TimeSettings apart("UTC", "en_US.UTF-8", "en_GB.UTF-8");
    MailAccount account;
    account.id = Uuid::random();
    FollowUp followUp;
    followUp.messageID = "<sent@example.test>";
    followUp.accountID = account.id;
    followUp.subject = "Quarterly numbers";
    followUp.recipients = {"ann@example.test"};
    followUp.sent = testing::at("2026-03-05T09:00:00Z");
    auto center = std::make_shared<RecordingCenter>();
    MailNotifier(center).notifyFollowUp(followUp, account, std::nullopt);
    ASSERT_EQ(center->added.size(), 1u);
    EXPECT_EQ(center->added[0].body, "Sent to ann@example.test on 5 Mar 2026. Time to follow up?");
}

// The notice is titled by the sender as every list names one (MessageSummary::senderName): the
// name, else the address, else "(no sender)"; a name given but empty is the name.
TEST(MailNotifierNotice, TheTitleNamesTheSenderAsTheListsDo) {
    struct Case {
        std::vector<MailAddress> from;
        std::string title;
    };
    MailAddress unnamed(std::nullopt, "bob@example.test");
    unnamed.name = "";
    // The last two rows both lack a visible name but differ: no sender at all gets the
    // placeholder, while an empty name gives an empty title and does not fall back to the address.
    const Case cases[] = {
        {{MailAddress("Ann Lee", "ann@example.test")}, "Ann Lee"},
        {{MailAddress(std::nullopt, "bob@example.test")}, "bob@example.test"},
        {{}, "(no sender)"},
        {{unnamed}, ""},
    };
    MailAccount account;
    account.id = Uuid::random();
    for (const auto& c : cases) {
        auto center = std::make_shared<RecordingCenter>();
        MailNotifier notifier(center);
        MessageSummary message;
        message.uid = 9;
        message.mailbox = "INBOX";
        message.subject = "Hello";
        message.from = c.from;
        notifier.notifyNewMail({message}, account, "INBOX", "default");
        ASSERT_EQ(center->added.size(), 1u) << c.title;
        EXPECT_EQ(center->added[0].title, c.title);
        // Compared with senderName() as well as the table, so the notice and the lists can't drift
        // apart unnoticed.
        EXPECT_EQ(center->added[0].title, message.senderName());
    }
}

// A notice stays on screen while the app quits; its Archive button, pressed once the app runs
// again, still reaches the message it was posted for.
TEST(MailNotifierNotice, AButtonOnANoticeOfAnEarlierRunFindsItsMessage) {
    // A random name keeps this run's routes file apart from any other run's.
    const auto folder = std::filesystem::temp_directory_path() / ("corvane-routes-" + Uuid::random().string());
    MailAccount account;
    account.id = Uuid::random();
    MessageSummary message;
    message.uid = 42;
    message.mailbox = "INBOX";
    message.messageID = "<kept@example.test>";
    std::string identifier;
    {
        // The block ends the first notifier and its center before the second is built, as quitting
        // would. What crosses over is the routes file and the notice's identifier.
        auto center = std::make_shared<RecordingCenter>();
        MailNotifier earlier(center, folder / "routes.json");
        earlier.notifyNewMail({message}, account, "INBOX", "default");
        ASSERT_EQ(center->added.size(), 1u);
        identifier = center->added[0].identifier;
    }
    auto center = std::make_shared<RecordingCenter>();
    // It opens the same routes file but posts nothing itself, so the route found below can come
    // only from what the earlier notifier saved.
    MailNotifier later(center, folder / "routes.json");
    std::vector<std::pair<std::string, MessageRoute>> acted;
    later.setActionHandler([&](const std::string& action, const MessageRoute& route) { acted.emplace_back(action, route); });
    // Calling an empty std::function throws, so the test first makes sure that the notifier has
    // installed its handler.
    ASSERT_TRUE(center->action);
    center->action(identifier, "ARCHIVE");
    // An identifier without a saved route is dropped without reaching the handler, which is why
    // one action is counted and not two.
    center->action("unknown", "ARCHIVE");
    ASSERT_EQ(acted.size(), 1u);
    EXPECT_EQ(acted[0].first, "ARCHIVE");
    // The route has to bring back the message ID as well as the account, mailbox and UID.
    EXPECT_EQ(acted[0].second, MessageRoute(account.id, "INBOX", 42, "<kept@example.test>"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvane
