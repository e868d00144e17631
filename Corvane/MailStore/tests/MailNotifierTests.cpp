// What a new-mail notice shows: the sender, the subject and the preview, with a one-time code kept
// off the banner.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Accounts/MailAccount.h"
#include "MailStore/core/MailNotifier.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationRequest.h"

namespace corvane {
namespace {

class RecordingCenter final : public NotificationCenter {
public:
    void requestAuthorization() override {}
    void add(const NotificationRequest& request) override { added.push_back(request); }
    void removeDelivered(const std::vector<std::string>&) override {}
    void setActivationHandler(ActivationHandler) override {}
    std::vector<NotificationRequest> added;
};

TEST(MailNotifierNotice, AOneTimeCodeInTheSubjectOrPreviewIsKeptOffTheNotice) {
    struct Case {
        std::string subject, snippet, subtitle, body;
    };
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
        auto center = std::make_shared<RecordingCenter>();
        MailNotifier notifier(center);
        MessageSummary message;
        message.uid = 7;
        message.mailbox = "INBOX";
        message.subject = c.subject;
        message.snippet = c.snippet;
        notifier.notifyNewMail({message}, account, "INBOX", false);
        ASSERT_EQ(center->added.size(), 1u) << c.subject;
        EXPECT_EQ(center->added[0].subtitle, c.subtitle);
        EXPECT_EQ(center->added[0].body, c.body);
    }
}

}  // namespace
}  // namespace corvane
