#pragma once
// The app's new-mail notices on the desktop's notice service: one notice per message, or one
// summary of several. The least the notices need until the app's notifier takes over (code claims,
// per-message sounds and grouping belong to it).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/FollowUp.h"
#include "Accounts/MailAccount.h"
#include "Accounts/MessageSummary.h"
#include "Accounts/SnoozeEntry.h"
#include "MailStore/core/CodeCenter.h"
#include "Support/Uuid.h"
#include "Triage/MessageRoute.h"
#include "Triage/NotificationCandidate.h"

namespace corvane {

struct OutboxItem;

class NotificationCenter;

class MailNotifier {
public:
    // `routesFile`: where the routes of the notices shown are kept, so that a button on a notice
    // of an earlier run still finds its message (none: in memory only).
    explicit MailNotifier(std::shared_ptr<NotificationCenter> center, std::filesystem::path routesFile = {});
    ~MailNotifier();
    MailNotifier(const MailNotifier&) = delete;
    MailNotifier& operator=(const MailNotifier&) = delete;

    // The store leaves out messages whose one-time code the code centre has taken over. `sound`:
    // the account's chosen sound name as the policy gave it (none: silent).
    void notifyNewMail(const std::vector<MessageSummary>& messages, const MailAccount& account,
                       const std::string& mailbox, const std::optional<std::string>& sound);
    void postSummary(int total, const std::map<Uuid, int>& perAccount, const std::vector<NotificationCandidate>& sample,
                     const std::optional<std::string>& accountLabel);

    // The message notices' actions ("ARCHIVE", "MARK_READ", "TRASH", "REPLY") with the route of
    // the notice's message; on the notice service's thread.
    using ActionHandler = std::function<void(const std::string& action, const MessageRoute& route)>;
    void setActionHandler(ActionHandler handler);
    // A reply typed into a message notice, with the route of its message.
    using ReplyHandler = std::function<void(const MessageRoute& route, const std::string& text)>;
    void setReplyHandler(ReplyHandler handler);
    // Closes every notice this notifier posted for the routed message. The desktop can't list
    // its notices, so the notifier keeps the route of each one it posted.
    void closeNotices(const MessageRoute& route);
    // A verification code's notice ("code-" + the card's id): its Copy Code button copies it
    // without opening the app; a sign-in link carries the new-mail buttons instead. The code shows
    // only with `showDigits`.
    void notifyCode(const CodeCenter::Card& card, bool showDigits);
    void removeCodeNotice(const std::string& cardID);
    // "Couldn't " + phrase, with the text as its body.
    void postActionFailure(const std::string& phrase, const std::string& text);
    // Snoozed messages of one account back in its inbox, as the background helper posts them: a
    // notice for each of the first three, one more for the rest; `sound` as the reminder decision
    // gave it (none: silent).
    void notifySnoozeReturns(const std::vector<SnoozeEntry>& entries, const MailAccount& account,
                             const std::optional<std::string>& sound);
    // "No reply yet" for a follow-up that came due, as the background helper posts it; `sound` as
    // the reminder decision gave it (none: silent).
    void notifyFollowUp(const FollowUp& followUp, const MailAccount& account, const std::optional<std::string>& sound);
    // A queued message failed for good; worded and keyed as the background helper's notice, so
    // one failure is never shown twice.
    void notifySendFailure(const OutboxItem& item, const MailAccount& account, const std::string& reason);

private:
    std::shared_ptr<NotificationCenter> center_;
    int summaries_ = 0;
    std::mutex routesLock_;
    std::map<std::string, MessageRoute> routes_;  // by notice identifier
    std::filesystem::path routesFile_;
    // Under routesLock_.
    void saveRoutes() const;
};

}  // namespace corvane
