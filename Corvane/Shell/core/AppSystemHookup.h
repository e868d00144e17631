#pragma once
// The desktop around the store, as far as the app has it so far: the unread count goes to the
// panel icon, notices are allowed when a notice service answers on the session bus, new mail
// is announced through the notifier, and the widget snapshot and desktop-search feeds follow the
// store from its start.
#include <functional>
#include <memory>

#include "MailStore/core/MailNotifier.h"
#include "MailStore/core/SystemHookup.h"
#include "MailStore/core/AttachmentPreview.h"
#include "System/core/DesktopSearchIndex.h"
#include "System/core/SystemIntegration.h"

namespace corvane {

class AppSystemHookup final : public SystemHookup {
public:
    std::function<void(std::optional<std::string>)> onBadge;
    std::function<bool()> noticesServed = [] { return false; };
    // Where the search feed's records go for the desktop's search provider; none: kept in the feed only.
    std::shared_ptr<DesktopSearchIndex> searchIndex;
    // One per process: the app builds one store.
    std::shared_ptr<SystemIntegration> integration;
    std::shared_ptr<MailNotifier> notifier;
    // Opens a reply window to the routed message; the notices' Reply button calls it.
    std::function<void(const MessageRoute&)> onReply;
    // Opens a web address in the desktop's browser.
    std::function<void(const std::string&)> onOpenURL;
    // Opens the app's attachment preview.
    std::function<void(const std::vector<MailAttachment>&, std::size_t, const std::string&)> onPreviewAttachments;

    bool hasApplication() const override { return true; }
    void setBadge(std::optional<std::string> label) override {
        if (onBadge) onBadge(std::move(label));
    }
    void requestNotificationPermission(PermissionAnswer answer) override { answer(std::nullopt, noticesServed()); }
    void startSystemIntegration(MailStore& store) override {
        if (!integration) integration = SystemIntegration::create({.container = {}, .index = searchIndex, .writeSnapshot = {}});
        integration->start(store);
    }
    void notifyNewMail(const std::vector<MessageSummary>& messages, const MailAccount& account,
                       const std::string& mailbox, const std::optional<std::string>& sound) override {
        if (notifier) notifier->notifyNewMail(messages, account, mailbox, sound);
    }
    void notifySnoozeReturns(const std::vector<SnoozeEntry>& entries, const MailAccount& account,
                             const std::optional<std::string>& sound) override {
        if (notifier) notifier->notifySnoozeReturns(entries, account, sound);
    }
    void notifyFollowUp(const FollowUp& followUp, const MailAccount& account,
                        const std::optional<std::string>& sound) override {
        if (notifier) notifier->notifyFollowUp(followUp, account, sound);
    }
    void closeMessageNotices(const MessageRoute& route) override {
        if (notifier) notifier->closeNotices(route);
    }
    void notifyCode(const CodeCenter::Card& card, bool showDigits) override {
        if (notifier) notifier->notifyCode(card, showDigits);
    }
    void removeCodeNotice(const std::string& cardID) override {
        if (notifier) notifier->removeCodeNotice(cardID);
    }
    void postActionFailure(const std::string& phrase, const std::string& text) override {
        if (notifier) notifier->postActionFailure(phrase, text);
    }
    void notifySendFailure(const OutboxItem& item, const MailAccount& account, const std::string& reason) override {
        if (notifier) notifier->notifySendFailure(item, account, reason);
    }
    void openReplyWindow(const MessageRoute& route) override {
        if (onReply) onReply(route);
    }
    void openURL(const std::string& url) override {
        if (onOpenURL) onOpenURL(url);
    }
    void showAttachmentPreview(const std::vector<MailAttachment>& attachments, std::size_t position,
                               const std::string& key) override {
        if (onPreviewAttachments) onPreviewAttachments(attachments, position, key);
    }
    // A removed account's temporary attachment copies go with it.
    void removeAttachmentPreviews(const Uuid& account) override { AttachmentPreview::removeTemporaryFiles(account); }
    void postMailSummary(int total, const std::map<Uuid, int>& perAccount, const std::vector<NotificationCandidate>& sample,
                         const std::optional<std::string>& accountLabel) override {
        if (notifier) notifier->postSummary(total, perAccount, sample, accountLabel);
    }
};

}  // namespace corvane
