/*
 * Turns mail events into desktop notices and leads a press on a notice back to its message.
 * New-mail and code notices store a route under their identifier before they are posted, and the
 * handlers given to the notice service look it up there. As those handlers can run on the
 * service's thread, the map is used under routesLock_ once the constructor is done. The other
 * notices store no route, so a press on them reaches no handler. Without a notice service nothing
 * is posted or closed.
 */
#include "MailStore/core/MailNotifier.h"

#include <fstream>
#include <iterator>

#include "AI/SensitiveTextRedactor.h"
#include "Accounts/OutboxItem.h"
#include "Codes/OneTimeCode.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationRequest.h"
#include "Support/AtomicFile.h"
#include "Support/Json.h"
#include "Surfaces/CorvaneLink.h"
#include "Triage/FollowUpReminder.h"
#include "Triage/NotificationSound.h"
#include "Triage/NotificationSoundTheme.h"
#include "Triage/NotificationSummary.h"
#include "Triage/SnoozeReminder.h"

namespace corvane {

namespace {

// Routes kept for notices still shown; a desktop keeps far fewer.
constexpr std::size_t maxRoutes = 1000;

}  // namespace

MailNotifier::MailNotifier(std::shared_ptr<NotificationCenter> center, std::filesystem::path routesFile)
    : center_(std::move(center)), routesFile_(std::move(routesFile)) {
    if (routesFile_.empty()) return;
    std::ifstream in(routesFile_);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Text that does not decode leaves the map empty: new notices still work, but buttons on those
    // of an earlier run find no message.
    if (auto routes = decodeJson<std::map<std::string, MessageRoute>>(text)) routes_ = std::move(*routes);
}

void MailNotifier::saveRoutes() const {
    if (routesFile_.empty()) return;
    const auto text = encodeJson(routes_);
    // A map that cannot be encoded leaves the file of the last save in place.
    if (!text) return;
    (void)AtomicFile::createFolders(routesFile_.parent_path());
    (void)AtomicFile::write(routesFile_, *text);
}

MailNotifier::~MailNotifier() {
    // Both handlers capture this, and the notice service is shared and can outlive the notifier,
    // so they are taken off before the members are destroyed.
    if (center_) center_->setActionHandler(nullptr);
    if (center_) center_->setReplyHandler(nullptr);
}

void MailNotifier::setActionHandler(ActionHandler handler) {
    if (!center_) return;
    center_->setActionHandler([this, handler = std::move(handler)](const std::string& identifier,
                                                                   const std::string& action) {
        // The route is copied out and the lock released before the handler runs. A handler may
        // well call closeNotices, which takes the same non-recursive mutex and would deadlock if
        // it were still held here.
        std::optional<MessageRoute> route;
        {
            std::lock_guard hold(routesLock_);
            if (const auto found = routes_.find(identifier); found != routes_.end()) route = found->second;
        }
        if (route && handler) handler(action, *route);
    });
}

void MailNotifier::setReplyHandler(ReplyHandler handler) {
    if (!center_) return;
    // The action's name is dropped, since only the typed text and the route are passed on. The
    // lookup copies the route first for the same reason as in setActionHandler.
    center_->setReplyHandler([this, handler = std::move(handler)](const std::string& identifier, const std::string&,
                                                                  const std::string& text) {
        std::optional<MessageRoute> route;
        {
            std::lock_guard hold(routesLock_);
            if (const auto found = routes_.find(identifier); found != routes_.end()) route = found->second;
        }
        if (route && handler) handler(*route, text);
    });
}

void MailNotifier::notifyCode(const CodeCenter::Card& card, bool showDigits) {
    if (!center_) return;
    NotificationRequest request;
    // Built from the card's id alone, so removeCodeNotice can form the same identifier without
    // having kept it.
    request.identifier = "code-" + card.id;
    // Null when the finding is not a link; the title, body and buttons below all take the code's
    // form then.
    const auto* link = std::get_if<CodeFinding::Link>(&card.finding.kind);
    request.title = (link ? "Sign-in link from " : "Verification code from ") + card.sender;
    request.subtitle = card.accountName;
    if (link)
        request.body = link->trusted ? link->link.url.host().value_or("") : "Open in Corvane to check it.";
    else
        request.body = showDigits ? card.finding.displayCode() : "Copy it from here or from the code card.";
    request.sound = NotificationSoundTheme::eventID(card.sound);
    request.threadIdentifier = "codes";
    request.link = CorvaneLink::message(card.route.accountID, card.route.mailbox, card.route.uid).url().string();
    if (link)
        request.actions = {{"ARCHIVE", "Archive"}, {"MARK_READ", "Mark as Read"}, {"TRASH", "Trash"}};
    else
        request.actions = {{std::string(CodeCenter::copyAction), "Copy Code"}};
    {
        // Stored before the notice is added, so a press that comes at once already finds its
        // route.
        std::lock_guard hold(routesLock_);
        // The map is sorted by identifier, so its first entry is the lowest one, not the oldest.
        // With 1000 routes held, a "code-" entry goes before a "mail-" one, because "c" sorts
        // first. The notice itself stays up, but its buttons then find no message.
        if (routes_.size() >= maxRoutes) routes_.erase(routes_.begin());
        routes_[request.identifier] = card.route;
    }
    center_->add(request);
}

void MailNotifier::removeCodeNotice(const std::string& cardID) {
    if (!center_) return;
    const std::string identifier = "code-" + cardID;
    {
        std::lock_guard hold(routesLock_);
        routes_.erase(identifier);
    }
    // Asked for even when no route was held, as the route may have been dropped by the bound while
    // the notice is still shown.
    center_->removeDelivered({identifier});
}

void MailNotifier::closeNotices(const MessageRoute& route) {
    if (!center_) return;
    std::vector<std::string> identifiers;
    {
        std::lock_guard hold(routesLock_);
        // The map is keyed by notice, so finding a message means comparing every route; several
        // identifiers can lead to the same one.
        for (auto it = routes_.begin(); it != routes_.end();) {
            if (it->second == route) {
                identifiers.push_back(it->first);
                // erase returns the entry after the removed one, so the iterator is advanced by
                // hand only in the other branch.
                it = routes_.erase(it);
            } else {
                ++it;
            }
        }
        if (!identifiers.empty()) saveRoutes();
    }
    // Called with the lock released, so a handler the service runs meanwhile can still take it.
    if (!identifiers.empty()) center_->removeDelivered(identifiers);
}

void MailNotifier::postActionFailure(const std::string& phrase, const std::string& text) {
    if (!center_) return;
    NotificationRequest request;
    // A random identifier keeps two failures with the same wording apart.
    request.identifier = "actionfail-" + Uuid::random().string();
    request.title = "Couldn't " + phrase;
    request.body = text;
    center_->add(request);
}

void MailNotifier::notifySnoozeReturns(const std::vector<SnoozeEntry>& entries, const MailAccount& account,
                                       const std::optional<std::string>& sound) {
    if (!center_ || entries.empty()) return;
    const auto tone = NotificationSoundTheme::eventID(sound);
    // With noticesPerPass at three, five entries give a notice each for indexes 0 to 2, and the
    // notice after the loop speaks for the other 5 - 3 = 2. Exactly three entries give no extra
    // notice.
    for (std::size_t index = 0; index < entries.size() && index < SnoozeReminder::noticesPerPass; ++index) {
        const SnoozeEntry& entry = entries[index];
        NotificationRequest request;
        request.identifier = SnoozeReminder::identifier(account.id, entry);
        request.title = SnoozeReminder::title(entry);
        request.subtitle = SnoozeReminder::subtitle(entry);
        request.body = SnoozeReminder::body(account.email);
        request.sound = tone;
        request.threadIdentifier = account.id.string();
        // An entry without a UID can't be linked to a message, so its notice goes out without a
        // link.
        if (entry.uid) request.link = CorvaneLink::message(account.id, entry.mailbox, *entry.uid).url().string();
        center_->add(request);
    }
    if (entries.size() <= SnoozeReminder::noticesPerPass) return;
    NotificationRequest more;
    // Sets no sound of its own; the notices just posted carry the chosen one.
    more.identifier = SnoozeReminder::moreIdentifier(account.id, corvane::currentDate());
    more.title = SnoozeReminder::moreTitle(entries.size() - SnoozeReminder::noticesPerPass);
    more.subtitle = account.email;
    more.threadIdentifier = account.id.string();
    center_->add(more);
}

void MailNotifier::notifyFollowUp(const FollowUp& followUp, const MailAccount& account,
                                  const std::optional<std::string>& sound) {
    if (!center_) return;
    NotificationRequest request;
    request.identifier = FollowUpReminder::identifier(followUp);
    request.title = std::string(FollowUpReminder::title);
    request.subtitle = FollowUpReminder::subtitle(followUp);
    request.body = FollowUpReminder::body(followUp);
    request.sound = NotificationSoundTheme::eventID(sound);
    request.threadIdentifier = account.id.string();
    center_->add(request);
}

void MailNotifier::notifySendFailure(const OutboxItem& item, const MailAccount& account, const std::string& reason) {
    if (!center_) return;
    NotificationRequest request;
    // Keyed by the queued item, so a repeated failure of one message uses the same identifier
    // again, unlike the random one in postActionFailure.
    request.identifier = "sendfail-" + item.id.string();
    request.title = "Couldn't send \u201C" + (item.subject.empty() ? std::string("(no subject)") : item.subject) + "\u201D";
    request.subtitle = account.email;
    request.body = reason + " It's waiting in the Outbox.";
    request.sound = NotificationSoundTheme::eventID(std::string(NotificationSound::defaultSound));
    request.threadIdentifier = account.id.string();
    center_->add(request);
}

void MailNotifier::notifyNewMail(const std::vector<MessageSummary>& messages, const MailAccount& account,
                                 const std::string& mailbox, const std::optional<std::string>& sound) {
    if (!center_) return;
    for (const auto& message : messages) {
        NotificationRequest request;
        // A UID is unique only within its mailbox, so the account and mailbox are part of the
        // identifier: UID 7 in two folders gives two notices.
        request.identifier = "mail-" + account.id.string() + "-" + mailbox + "-" + std::to_string(message.uid);
        request.title = message.senderName();
        request.subtitle = message.subject.empty() ? "(no subject)" : message.subject;
        request.body = message.snippet;
        // A one-time code stays off the banner, the lock screen and the notice history.
        if (OneTimeCode::best(message.snippet, message.subject)) {
            // The code can stand in the subject as well as in the snippet, so the subject is
            // redacted and the body replaced whole. A subject with nothing left after that gets
            // the same placeholder as an empty one.
            const std::string subject = SensitiveTextRedactor::redact(message.subject);
            request.subtitle = subject.empty() ? "(no subject)" : subject;
            request.body = "Contains a verification code.";
        }
        request.sound = NotificationSoundTheme::eventID(sound);
        request.threadIdentifier = account.id.string();
        request.link = CorvaneLink::message(account.id, mailbox, message.uid).url().string();
        request.actions = {{"ARCHIVE", "Archive"}, {"MARK_READ", "Mark as Read"}, {"TRASH", "Trash"}, {"REPLY", "Reply"}};
        // Must be one of the action names listed above, as it tells the service which button takes
        // typed text.
        request.replyAction = "REPLY";
        {
            std::lock_guard hold(routesLock_);
            // Oldest first: identifiers carry no order, so a bound drops an arbitrary old notice.
            if (routes_.size() >= maxRoutes) routes_.erase(routes_.begin());
            routes_[request.identifier] = MessageRoute(account.id, mailbox, message.uid, message.messageID);
            // Written while the lock is still held, because saveRoutes reads the map, and before
            // the notice is added, so its buttons can find the message in a later run too.
            saveRoutes();
        }
        center_->add(request);
    }
}

void MailNotifier::postSummary(int total, const std::map<Uuid, int>& perAccount,
                               const std::vector<NotificationCandidate>& sample,
                               const std::optional<std::string>& accountLabel) {
    if (!center_) return;
    const NotificationSummary summary{total, perAccount, sample};
    NotificationRequest request;
    // The counter keeps the summaries of one run apart; it is not stored and starts again at 1
    // with the next notifier.
    request.identifier = "mail-summary-" + std::to_string(++summaries_);
    request.title = summary.headline();
    request.subtitle = accountLabel.value_or("");
    request.body = summary.sampleLines();
    request.sound = NotificationSoundTheme::eventID(summary.sound());
    // A summary of one account joins the thread of that account's message notices; with two
    // accounts, or none in the map, it goes under the common name. The size test also keeps
    // begin() from being read on an empty map.
    request.threadIdentifier = perAccount.size() == 1 ? perAccount.begin()->first.string() : "mail-summary";
    request.link = CorvaneLink::inbox().url().string();
    center_->add(request);
}

}  // namespace corvane
