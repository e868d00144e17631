#pragma once
// The desktop around the store, as far as the app has it so far: the unread count goes to the
// panel icon, notices are allowed when a notice service answers on the session bus, and new mail
// is announced through the notifier.
#include <functional>
#include <memory>

#include "MailStore/core/MailNotifier.h"
#include "MailStore/core/SystemHookup.h"

namespace corvane {

class AppSystemHookup final : public SystemHookup {
public:
    std::function<void(std::optional<std::string>)> onBadge;
    std::function<bool()> noticesServed = [] { return false; };
    std::shared_ptr<MailNotifier> notifier;

    bool hasApplication() const override { return true; }
    void setBadge(std::optional<std::string> label) override {
        if (onBadge) onBadge(std::move(label));
    }
    void requestNotificationPermission(PermissionAnswer answer) override { answer(std::nullopt, noticesServed()); }
    void notifyNewMail(const std::vector<MessageSummary>& messages, const MailAccount& account,
                       const std::string& mailbox, bool includeClaimed) override {
        if (notifier) notifier->notifyNewMail(messages, account, mailbox, includeClaimed);
    }
    void postMailSummary(int total, const std::map<Uuid, int>& perAccount, const std::vector<NotificationCandidate>& sample,
                         const std::optional<std::string>& accountLabel) override {
        if (notifier) notifier->postSummary(total, perAccount, sample, accountLabel);
    }
};

}  // namespace corvane
