#include "MailStore/core/MailNotifier.h"

#include "Platform/NotificationCenter.h"
#include "Platform/NotificationRequest.h"
#include "Surfaces/CorvaneLink.h"
#include "Triage/NotificationSound.h"
#include "Triage/NotificationSummary.h"

namespace corvane {

MailNotifier::MailNotifier(std::shared_ptr<NotificationCenter> center) : center_(std::move(center)) {}

void MailNotifier::notifyNewMail(const std::vector<MessageSummary>& messages, const MailAccount& account,
                                 const std::string& mailbox, bool) {
    if (!center_) return;
    for (const auto& message : messages) {
        NotificationRequest request;
        request.identifier = "mail-" + account.id.string() + "-" + mailbox + "-" + std::to_string(message.uid);
        request.title = message.from.empty() ? account.email
                        : message.from.front().name && !message.from.front().name->empty()
                            ? *message.from.front().name
                            : message.from.front().email;
        request.subtitle = message.subject.empty() ? "(no subject)" : message.subject;
        request.body = message.snippet;
        request.sound = std::string(NotificationSound::defaultSound);
        request.threadIdentifier = account.id.string();
        request.link = CorvaneLink::message(account.id, mailbox, message.uid).url().string();
        center_->add(request);
    }
}

void MailNotifier::postSummary(int total, const std::map<Uuid, int>& perAccount,
                               const std::vector<NotificationCandidate>& sample,
                               const std::optional<std::string>& accountLabel) {
    if (!center_) return;
    const NotificationSummary summary{total, perAccount, sample};
    NotificationRequest request;
    request.identifier = "mail-summary-" + std::to_string(++summaries_);
    request.title = summary.headline();
    request.subtitle = accountLabel.value_or("");
    request.body = summary.sampleLines();
    request.sound = summary.sound();
    request.threadIdentifier = perAccount.size() == 1 ? perAccount.begin()->first.string() : "mail-summary";
    request.link = CorvaneLink::inbox().url().string();
    center_->add(request);
}

}  // namespace corvane
