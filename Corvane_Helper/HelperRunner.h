#pragma once
// The background helper's engine, one per process, used on the main executor only (except the
// network monitor's and the notice service's callbacks, which post back to it).
//
// Its loop runs one pass at a time: a pass takes the outbox owner lock without waiting, fails
// the sends a killed holder left "sending", posts the returned snoozes, sends the due outbox
// items and checks the due follow-ups while the network is up, works out when anything falls
// due next, releases the lock, and the loop sleeps until then (between 1 and 60 seconds; 30
// while the app holds the lock). Everything a pass needs is read from disk again at each pass,
// the certificates the person trusted in the app included.
// It reports nothing to its loop: failures end up as texts in the outbox and in notices, and
// failed writes are left for the next pass to find.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/cancellation_signal.hpp>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Accounts/FollowUpBook.h"
#include "Accounts/LocalJSONStore.h"
#include "Accounts/MailAccount.h"
#include "Accounts/OutboxItem.h"
#include "Accounts/OwnerLock.h"
#include "HelperServices.h"
#include "MessageList/SnoozeStore.h"
#include "SignIn/CredentialProvider.h"
#include "Support/Date.h"
#include "Triage/OutboxStore.h"
#include "Triage/ScreenerBook.h"

namespace corvane {

class AccountStore;
class CorvaneLink;
class MailCache;
class SecretBox;
class SpecialUse;
struct Mailbox;

class HelperRunner : public std::enable_shared_from_this<HelperRunner> {
    struct Token {};

public:
    // The longest sleep of the loop, in seconds, and the sleep while the app owns the outbox.
    static constexpr double maximumSleep = 60;
    static constexpr double ownerBusySleep = 30;
    // The shortest sleep after any pass.
    static constexpr double minimumSleep = 1;

    // The outcome of delivering one outbox item.
    struct DeliveryResult {
        struct Sent {
            MailAccount account;
        };
        struct Failed {
            std::string reason;                  // stored in the outbox and shown to the user
            std::optional<MailAccount> account;  // absent when the item's account is gone
        };
        std::variant<Sent, Failed> value;
    };
    // What an account's keyring item gives: a provider for its sessions, or a text for the user.
    using Credentials = std::variant<CredentialProvider, std::string>;

    // Opens no file and creates no folder.
    static std::shared_ptr<HelperRunner> create(asio::any_io_executor mainExecutor, HelperServices services);
    HelperRunner(Token, asio::any_io_executor mainExecutor, HelperServices services);
    ~HelperRunner();
    HelperRunner(const HelperRunner&) = delete;
    HelperRunner& operator=(const HelperRunner&) = delete;

    // Takes the notice service's taps, starts the network monitor and the loop. Called once.
    void start();
    // Ends the loop (its sleep included) and stops the network monitor; the pass under way, if
    // any, finishes first.
    void stop();

    // One pass; the seconds to wait before the next (possibly negative: already due).
    asio::awaitable<double> tick();

    // The app's switches, read afresh at each call: missing or not a boolean counts as true.
    bool notificationsEnabled() const;
    bool followUpNotificationsEnabled() const;
    // "backgroundHelperEnabled": missing or not a boolean counts as false.
    bool helperEnabled() const;

    // The network monitor's report, from any thread; the value lands on the main executor.
    void handlePathUpdate(bool satisfied);
    bool networkUp() const { return networkUp_; }

    // Sends the due outbox items, one after the other. Only with the owner lock held.
    asio::awaitable<void> deliverOutbox(std::vector<MailAccount> accounts);
    // Sends one claimed item; every failure becomes Failed.
    asio::awaitable<DeliveryResult> deliver(OutboxItem item, std::vector<MailAccount> accounts);

    // Marks the snoozes due at `now` notified and announces at most three per account.
    void postSnoozeNotifications(const std::vector<MailAccount>& accounts, Date now);
    // After a send: recipients become known senders, the follow-up is added, the "sent" notice.
    void recordSent(const OutboxItem& item, const MailAccount& account);
    // Syncs the inboxes of the accounts with due follow-ups, drops the answered ones and
    // reminds of the others.
    asio::awaitable<void> checkFollowUps(std::vector<MailAccount> accounts, Date now);

    // The account's credentials from its keyring item, read once.
    asio::awaitable<Credentials> credentials(MailAccount account);
    // The certificates the person trusted in the app, from where the app keeps them, as the
    // process's pins: what the helper connects to is trusted exactly as the app trusts it.
    asio::awaitable<void> loadTrustedCertificates();

    // A tapped notice: opens its link when that is a valid URL, else the app's inbox.
    void handleActivation(const std::optional<std::string>& link);

private:
    asio::awaitable<void> runLoop();
    // What a pass does first with the owner lock: the sends a dead holder cut short become
    // failed, and (once per process) the temporaries of saves cut short are swept.
    void takeOver();
    // The notice procedure of the reminders: asks the reminder decision of the account's
    // settings first; false when it said no.
    bool postReminder(std::string identifier, std::string title, std::string subtitle, std::string body,
                      const MailAccount& account, const std::optional<CorvaneLink>& link, bool maySound);
    void postSendFailure(const OutboxItem& item, const std::string& reason, const MailAccount& account);
    void requestAuthorizationOnce();
    // The first of `mailboxes` with that role, or null.
    static const Mailbox* firstWithUse(const std::vector<Mailbox>& mailboxes, SpecialUse use);
    std::shared_ptr<OAuthTokenManager> makeTokenManager(const MailAccount& account,
                                                        std::shared_ptr<SecretBox> box) const;
    Date now() const;

    asio::any_io_executor main_;
    HelperServices services_;
    OwnerLock lock_;
    bool networkUp_ = true;
    std::optional<asio::cancellation_signal> loop_;
    bool stopRequested_ = false;
    std::unique_ptr<AccountStore> accountStore_;
    OutboxStore outboxStore_;
    LocalJSONStore<FollowUpBook> followUpStore_;
    LocalJSONStore<ScreenerBook> screenerStore_;
    SnoozeStore snoozeStore_;
    std::shared_ptr<MailCache> cache_;
    bool authorizationRequested_ = false;
    bool sweptTemporaries_ = false;
};

}  // namespace corvane
