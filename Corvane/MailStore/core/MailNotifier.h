#pragma once
// The app's new-mail notices on the desktop's notice service: one notice per message, or one
// summary of several. The least the notices need until the app's notifier takes over (code claims,
// per-message sounds and grouping belong to it).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/MailAccount.h"
#include "Accounts/MessageSummary.h"
#include "Support/Uuid.h"
#include "Triage/NotificationCandidate.h"

namespace corvane {

class NotificationCenter;

class MailNotifier {
public:
    explicit MailNotifier(std::shared_ptr<NotificationCenter> center);

    // `includeClaimed`: also messages whose one-time code the code centre has taken over.
    void notifyNewMail(const std::vector<MessageSummary>& messages, const MailAccount& account,
                       const std::string& mailbox, bool includeClaimed);
    void postSummary(int total, const std::map<Uuid, int>& perAccount, const std::vector<NotificationCandidate>& sample,
                     const std::optional<std::string>& accountLabel);

private:
    std::shared_ptr<NotificationCenter> center_;
    int summaries_ = 0;
};

}  // namespace corvane
