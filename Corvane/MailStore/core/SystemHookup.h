#pragma once
// The desktop around the store: the panel badge, notifications (permission, snooze reminders, new
// mail, the open handler), the widget and search feeds, sign-in token managers and attachment
// previews.
// Neutral defaults: no application object, nothing shown.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/FollowUp.h"
#include "Accounts/MailAccount.h"
#include "Accounts/MessageSummary.h"
#include "Accounts/SnoozeEntry.h"
#include "MIME/MailAttachment.h"
#include "MailStore/core/CodeCenter.h"
#include "Support/Uuid.h"
#include "Triage/MessageRoute.h"
#include "Triage/NotificationCandidate.h"

namespace corvane {

class MailStore;
struct OutboxItem;

class SystemHookup {
public:
    using OpenHandler = std::function<void(Uuid, std::string, std::uint32_t)>;
    // An error description, or whether the user allowed notifications.
    using PermissionAnswer = std::function<void(std::optional<std::string> error, bool granted)>;

    virtual ~SystemHookup() = default;

    virtual bool hasApplication() const { return false; }
    // The badge text, or none to clear it.
    virtual void setBadge(std::optional<std::string>) {}

    // The process-wide notifier's flag: permission was asked for in this process.
    bool authorizationRequested = false;
    virtual void requestNotificationPermission(PermissionAnswer answer) { answer(std::nullopt, false); }
    virtual void setOpenHandler(OpenHandler) {}
    // Snoozed messages of one account back in its inbox, with the reminder sound (none: silent).
    virtual void notifySnoozeReturns(const std::vector<SnoozeEntry>&, const MailAccount&,
                                     const std::optional<std::string>& /*sound*/) {}
    // "No reply yet" for a follow-up that came due, with the reminder sound (none: silent).
    virtual void notifyFollowUp(const FollowUp&, const MailAccount&, const std::optional<std::string>& /*sound*/) {}
    // The new-mail notifier: notices of single messages and the summary of several.
    // `sound`: the account's sound name as the notification policy gave it (none: silent).
    virtual void notifyNewMail(const std::vector<MessageSummary>&, const MailAccount&, const std::string& /*mailbox*/,
                               const std::optional<std::string>& /*sound*/) {}
    virtual void postMailSummary(int /*total*/, const std::map<Uuid, int>& /*perAccount*/,
                                 const std::vector<NotificationCandidate>& /*sample*/,
                                 const std::optional<std::string>& /*accountLabel*/) {}
    // Notice actions: closing the routed message's notices, the failure notice, the reply window.
    virtual void closeMessageNotices(const MessageRoute&) {}
    virtual void notifyCode(const CodeCenter::Card&, bool /*showDigits*/) {}
    virtual void removeCodeNotice(const std::string& /*cardID*/) {}
    virtual void postActionFailure(const std::string& /*phrase*/, const std::string& /*text*/) {}
    // A queued message failed for good; the notice opens the Outbox.
    virtual void notifySendFailure(const OutboxItem&, const MailAccount&, const std::string& /*reason*/) {}
    virtual void openReplyWindow(const MessageRoute&) {}
    virtual void startSystemIntegration(MailStore&) {}
    virtual void dropTokenManager(const Uuid&) {}
    virtual void removeAttachmentPreviews(const Uuid&) {}
    // Opens the one attachment preview on `attachments`, showing the one at `position` first; `key`
    // names the message (account id, "/", mailbox path, U+001F, UID).
    virtual void showAttachmentPreview(const std::vector<MailAttachment>& /*attachments*/, std::size_t /*position*/,
                                       const std::string& /*key*/) {}
    // Opens a web address with the desktop's default handler (the browser).
    virtual void openURL(const std::string& /*url*/) {}
};

}  // namespace corvane
