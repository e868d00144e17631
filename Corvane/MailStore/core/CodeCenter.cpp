/*
 * Finds codes and links in newly arrived messages and keeps each as a card until it is copied,
 * opened, dismissed or expires. Ingest filters messages into a waiting line per account, a single
 * coroutine per account scans that line, and place turns a good finding into a card on the surface
 * the settings name. A message with no usable finding goes back to the ordinary notifications
 * through release. Cards leave through dismiss, which clears the expiry queue, the card, its claim
 * and its notice together. The coroutines hold the store weakly and let go of it while a fetch
 * runs, so a slow server doesn't keep it alive.
 */
#include "MailStore/core/CodeCenter.h"

#include <asio/co_spawn.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "Codes/CodePrefilter.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/NotchBridge.h"
#include "MailStore/core/StoreSession.h"
#include "MailStore/core/StoreTask.h"
#include "MailStore/core/SystemHookup.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Clock.h"
#include "Support/LocalCalendar.h"
#include "Support/Text.h"
#include "Triage/NotificationPolicy.h"
#include "Triage/NotificationSettings.h"
#include "Trust/AuthenticationResults.h"
#include "Trust/SenderAuthentication.h"

namespace corvane {

namespace {

// Messages older than this on arrival are not looked at.
constexpr auto codeScanAge = std::chrono::seconds(1200);
// The sweep runs a moment after the earliest expiry.
constexpr auto sweepLag = std::chrono::milliseconds(250);

std::string cardSender(const MessageSummary& message) {
    if (message.from.empty()) return {};
    return message.from.front().shownName();
}

// 32 lower-case hexadecimal digits from the secure generator behind random UUIDs.
std::string makeCardID() {
    std::string id;
    for (const char c : Uuid::random().string())
        if (c != '-') id.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return id;
}

// The finder's reading of a fetched message, off the main executor: its text (capped), its
// HTML (capped) and its own authentication results.
std::optional<CodeFinding> findInRaw(const std::string& raw, const MessageSummary& summary,
                                     const std::string& host, Date now) {
    const ParsedMessage parsed(raw);
    const SenderAuthentication authentication = AuthenticationResults::evaluate(parsed, host);
    // A message without a plain text part is read by its snippet, with the HTML passed alongside
    // when there is any.
    std::string text = parsed.textBody.value_or(summary.snippet);
    if (text.size() > CodeCenter::textCap) text.resize(CodeCenter::textCap);
    std::optional<std::string> html = parsed.htmlBody;
    if (html && html->size() > CodeCenter::textCap) html->resize(CodeCenter::textCap);
    CodeFinding::Input input;
    input.subject = summary.subject;
    input.body = text;
    if (!summary.from.empty()) input.sender = summary.from.front();
    // The input points at locals of this function and into `summary`, so the finder has to run
    // before they go.
    input.authentication = &authentication;
    input.date = summary.date;
    input.now = now;
    if (html) input.html = *html;
    input.listHeaders = summary.listInfo ? &*summary.listInfo : nullptr;
    return CodeFinding::find(input);
}

// Subject and snippet only: the message is too big to fetch, or can't be fetched.
std::optional<CodeFinding> findInSummary(const MessageSummary& summary, Date now) {
    // Without the message's headers there is nothing to evaluate, so the finder gets a default
    // result.
    const SenderAuthentication nothingVerified;
    CodeFinding::Input input;
    input.subject = summary.subject;
    input.body = summary.snippet;
    if (!summary.from.empty()) input.sender = summary.from.front();
    input.authentication = &nothingVerified;
    input.date = summary.date;
    input.now = now;
    input.listHeaders = summary.listInfo ? &*summary.listInfo : nullptr;
    return CodeFinding::find(input);
}

}  // namespace

CodeCenter::CodeCenter(MailStore& store) : store_(store) {}

CodeCenter::~CodeCenter() {
    *alive_ = false;
    // Callbacks test whether `alive_` still exists, so its destruction silences them; the waiting
    // sweep is asked to stop as well.
    if (expiryTask_) expiryTask_->cancel();
}

// Read anew at each call, so a changed setting counts from the next step on, even for a message
// whose scan is already running.
CodeSettings CodeCenter::loadSettings(const MailStore& store) {
    return CodeSettings::stored(*store.environment().defaults);
}

// Prefers the account's name, trimmed, when it is under 25 bytes: "  Work " gives "Work". A blank
// or longer name falls through to the part of the address before its @.
std::string CodeCenter::accountName(const std::string& name, const std::string& email) {
    const auto first = name.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) {
        const std::string trimmed = name.substr(first, name.find_last_not_of(" \t\r\n") + 1 - first);
        if (trimmed.size() < 25) return trimmed;
    }
    // Leading @ signs are skipped, so "@@me@host" gives "me". An address of nothing but @ signs
    // comes back unchanged.
    std::size_t start = 0;
    while (start < email.size() && email[start] == '@') ++start;
    const auto at = email.find('@', start);
    if (start >= email.size()) return email;
    return email.substr(start, at == std::string::npos ? std::string::npos : at - start);
}

// Rounds up, so the display reaches 0:00 only when the time is really over: 61.2 seconds give
// "1:02", 0.3 give "0:01", and negative values give "0:00".
std::string CodeCenter::countdown(double seconds) {
    const auto whole = std::max<long long>(0, static_cast<long long>(std::ceil(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

// The pointer aims into `cards_` and dies when that card is dismissed. Code that needs the card
// past a dismiss takes a copy first.
const CodeCenter::Card* CodeCenter::card(const std::string& id) const {
    const auto found = std::ranges::find(cards_, id, &Card::id);
    return found == cards_.end() ? nullptr : &*found;
}

// A card past its time gives no code even while it still waits for the sweep to remove it.
std::optional<std::string> CodeCenter::liveCode(const std::string& id) const {
    const Card* found = card(id);
    if (!found || store_.environment().clock->now() >= found->finding.expiresAt) return std::nullopt;
    return found->finding.code();
}

void CodeCenter::ingest(const std::vector<MessageSummary>& messages, const MailboxRef& ref) {
    const CodeSettings settings = loadSettings(store_);
    if (settings.surface == CodeSettings::Surface::off || messages.empty()) return;
    const auto& accounts = store_.accounts();
    const auto account = std::ranges::find(accounts, ref.accountID, &MailAccount::id);
    if (account == accounts.end()) return;
    // The notification policy needs a local calendar, so nothing is scanned without one.
    const auto calendar = localCalendar();
    if (!calendar) return;
    const NotificationSettings notifications = NotificationSettings::stored(*store_.environment().defaults);
    const Date now = store_.environment().clock->now();
    const auto screener = store_.currentScreener();
    bool queued = false;
    for (const MessageSummary& message : messages) {
        // The limit is exclusive: a message 1199 seconds old is looked at, one of 1200 seconds is
        // not. A date in the future gives a negative age and passes.
        if (message.hasFlag("\\Seen") || now - message.date >= codeScanAge) continue;
        const std::optional<MailAddress> sender =
            message.from.empty() ? std::nullopt : std::optional<MailAddress>(message.from.front());
        // Subject, sender and list headers are already in the summary, so unlikely messages drop
        // out before anything is fetched.
        if (!CodePrefilter::shouldScan(message.subject, sender ? &*sender : nullptr,
                                       message.listInfo ? &*message.listInfo : nullptr))
            continue;
        const ScreenerVerdict verdict = screener->verdict(message);
        const CodeSurfaceDecision decision =
            NotificationPolicy::codeDecision(account->id, verdict, notifications, settings, now, *calendar);
        const auto* show = std::get_if<CodeSurfaceDecision::Show>(&decision.value);
        if (!show) continue;
        // The claim marks a message taken up for a code; release and dismiss give it back.
        claimed_.insert(message.id());
        // The sound and the screening verdict are settled now and travel with the scan, so place
        // doesn't ask the policy again.
        waiting_[account->id].push_back(
            Scan{message, MessageRoute(account->id, ref.path, message.uid, message.messageID), show->sound,
                 verdict == ScreenerVerdict::screening});
        queued = true;
    }
    // One start is enough for the whole batch, as the scanner works until the account's line is
    // empty.
    if (queued) startScans(account->id);
}

// Takes its arguments by value because the coroutine outlives the call that made it. Used both for
// arriving mail and for a copy asked from a message, and gives nothing when the store is gone.
asio::awaitable<std::optional<CodeFinding>> CodeCenter::scanMessage(std::weak_ptr<MailStore> weak,
                                                                    MessageSummary summary,
                                                                    MessageRoute route) {
    auto store = weak.lock();
    if (!store) co_return std::nullopt;
    const auto& accounts = store->accounts();
    const auto found = std::ranges::find(accounts, route.accountID, &MailAccount::id);
    // Host and executor are copied out here because the store is let go before the fetch, and the
    // account list may change during it.
    const std::string host = found == accounts.end() ? std::string() : found->imap.host;
    const asio::any_io_executor background = store->environment().background;
    std::shared_ptr<StoreSession> session;
    // A message over the limit gets no session, so no fetch is made and the summary is read
    // instead. A failed fetch ends the same way.
    if (summary.size <= fullScanLimit) session = store->session(route.accountID);
    store.reset();
    std::optional<std::string> raw;
    if (session) {
        auto fetching = session->fetchBody(summary.uid, route.mailbox);
        auto fetched = co_await std::move(fetching);
        if (fetched) raw = std::move(*fetched);
    }
    store = weak.lock();
    if (!store) co_return std::nullopt;
    // Taken after the fetch, so the time spent waiting counts against the code's life.
    const Date now = store->environment().clock->now();
    store.reset();
    if (!raw) co_return findInSummary(summary, now);
    // The parse runs off the main executor; nothing temporary spans the wait.
    auto scanning = asio::co_spawn(
        background,
        [raw = std::move(*raw), summary = std::move(summary), host, now]()
            -> asio::awaitable<std::optional<CodeFinding>> { co_return findInRaw(raw, summary, host, now); },
        asio::use_awaitable);
    co_return co_await std::move(scanning);
}

void CodeCenter::startScans(const Uuid& account) {
    // At most one scanner runs per account, so its messages are fetched one after another, in the
    // order they were queued.
    if (scanning_.contains(account)) return;
    scanning_.insert(account);
    std::weak_ptr<MailStore> weak = store_.weak_from_this();
    std::weak_ptr<bool> alive = alive_;
    StoreTask::spawn(store_.environment().main, [weak, alive, account](TaskHandle) -> asio::awaitable<void> {
        while (true) {
            auto store = weak.lock();
            if (!store || alive.expired()) co_return;
            CodeCenter& center = store->codeCenter();
            auto& waiting = center.waiting_[account];
            // No wait lies between this test and the erasing of the mark, so a message queued
            // afterwards finds no scanner marked and starts a new one.
            if (waiting.empty()) {
                center.waiting_.erase(account);
                center.scanning_.erase(account);
                co_return;
            }
            // Moved out before the wait: ingest may add to the line meanwhile, and a reference
            // into it must not be held across that.
            Scan scan = std::move(waiting.front());
            waiting.pop_front();
            store.reset();
            auto scanning = scanMessage(weak, scan.summary, scan.route);
            auto finding = co_await std::move(scanning);
            // The store or the center may have gone during the scan, so both are tested again
            // before the finding is placed.
            store = weak.lock();
            if (!store || alive.expired()) co_return;
            store->codeCenter().place(scan, std::move(finding));
        }
    });
}

// Scans one message on request and copies its code without making a card. Gives false when the
// store is gone, nothing was found, the finding holds no code, or the code has expired.
asio::awaitable<bool> CodeCenter::copyFromMessage(std::weak_ptr<MailStore> weak, MessageRoute route) {
    auto store = weak.lock();
    if (!store) co_return false;
    const auto& messages = store->messages();
    // A loaded message that carries no account id matches on uid and mailbox alone.
    const auto shown = std::ranges::find_if(messages, [&](const MessageSummary& m) {
        return m.uid == route.uid && m.mailbox == route.mailbox &&
               (!m.accountID || *m.accountID == route.accountID);
    });
    MessageSummary summary;
    if (shown != messages.end()) {
        summary = *shown;
    } else {
        // Only the route is known: the finder reads the fetched message itself.
        summary.uid = route.uid;
        summary.mailbox = route.mailbox;
        summary.messageID = route.messageID;
        // The real date isn't known from the route, so the current time takes its place.
        summary.date = store->environment().clock->now();
    }
    store.reset();
    auto scanning = scanMessage(weak, summary, route);
    const auto finding = co_await std::move(scanning);
    store = weak.lock();
    if (!store || !finding) co_return false;
    const auto code = finding->code();
    if (!code || store->environment().clock->now() >= finding->expiresAt) co_return false;
    // Through the route: a message that isn't loaded is still marked read and tidied.
    auto copying = store->copyCode(*code, route);
    store.reset();
    co_await std::move(copying);
    co_return true;
}

// Hands the message on to the ordinary notifications, which it was held back from while being
// scanned. The setting counts as on when it was never stored.
void CodeCenter::release(const Scan& scan) {
    claimed_.erase(scan.summary.id());
    if (!store_.environment().defaults->boolean("notificationsEnabled").value_or(true)) return;
    // The account may have been removed during the scan; then there is nobody to notify for.
    const auto& accounts = store_.accounts();
    const auto account = std::ranges::find(accounts, scan.route.accountID, &MailAccount::id);
    if (account != accounts.end()) store_.offerNotifications({scan.summary}, *account, scan.route.mailbox);
}

void CodeCenter::place(const Scan& scan, std::optional<CodeFinding> finding) {
    const Date now = store_.environment().clock->now();
    // Four is the lowest score that makes a card; a 3, an ambiguous finding or an expired one
    // sends the message to release.
    if (!finding || finding->score < 4 || finding->ambiguous || now >= finding->expiresAt)
        return release(scan);
    const CodeSettings settings = loadSettings(store_);
    if (finding->link() && settings.links == CodeSettings::Links::never) {
        claimed_.erase(scan.summary.id());
        return;
    }
    const std::string id = makeCardID();
    // The queue decides first whether this finding deserves a card of its own. For a duplicate or
    // a rejected one it keeps no new card, so none is made here either.
    const auto outcome = queue_.enqueue(*finding, id, now);
    using Case = CodeCardQueue<std::string>::Outcome::Case;
    if (outcome.kind == Case::duplicate || outcome.kind == Case::rejected) return;
    // The older card goes before the new one is added, so the two are never listed together.
    if (outcome.kind == Case::replaced && outcome.id) dismiss(*outcome.id);
    const auto& accounts = store_.accounts();
    const auto account = std::ranges::find(accounts, scan.route.accountID, &MailAccount::id);
    Card card;
    card.id = id;
    card.finding = std::move(*finding);
    card.sender = cardSender(scan.summary);
    if (account != accounts.end()) card.accountName = accountName(account->name, account->email);
    card.colorIndex = store_.colorIndex(scan.route.accountID);
    card.route = scan.route;
    card.summaryID = scan.summary.id();
    card.newSender = scan.newSender;
    card.sound = scan.sound;
    // The card must be listed before any setPlace below, which finds it by id and does nothing for
    // an unknown one.
    cards_.push_back(std::move(card));
    scheduleExpiry();

    // While the app is locked, a notification takes the place of both the card and the notch app,
    // whatever the settings say.
    const bool locked = surfaces_.appLocked && surfaces_.appLocked();
    if (locked && settings.surface != CodeSettings::Surface::off) {
        setPlace(id, Place::notification);
        return announce();
    }
    switch (settings.surface) {
        // Ingest stops early when codes are off, so this is reached when the setting was switched
        // off during the scan.
        case CodeSettings::Surface::off:
            return dismiss(id, false);
        case CodeSettings::Surface::notification:
            setPlace(id, Place::notification);
            break;
        case CodeSettings::Surface::card:
            setPlace(id, cardPlace());
            break;
        case CodeSettings::Surface::pellory: {
            // The card waits, pending, for the notch app's answer.
            const auto message = bridgeMessage(cards_.back(), settings.clearClipboardAfter);
            // A finding that can't be put into a message, such as a link without a host, is shown
            // on the card instead.
            if (!message) {
                setPlace(id, cardPlace());
            } else if (surfaces_.notch && surfaces_.notch->notchAppRunning()) {
                std::weak_ptr<bool> alive = alive_;
                // Only the id is kept for the answer, since the card may be gone by the time it
                // comes.
                surfaces_.notch->send(*message, [this, alive, id](bool delivered) {
                    if (!alive.expired()) notchDidDeliver(delivered, id);
                });
            } else {
                // With no notch app running, the same path as a failed delivery picks the card or
                // the notification.
                notchDidDeliver(false, id);
            }
            break;
        }
    }
    announce();
}

// Both the on-screen card and the notification place post a system notice; a card in the notch app
// posts none. The card is shown before its notice goes out.
void CodeCenter::setPlace(const std::string& id, Place place) {
    const auto found = std::ranges::find(cards_, id, &Card::id);
    if (found == cards_.end()) return;
    found->place = place;
    if (place == Place::card && surfaces_.showCard) surfaces_.showCard(*found);
    if (place == Place::card || place == Place::notification)
        store_.environment().system->notifyCode(*found, loadSettings(store_).digitsInNotifications);
}

// Without a test installed, the card counts as placeable.
CodeCenter::Place CodeCenter::cardPlace() const {
    const bool placeable = !surfaces_.cardPlaceable || surfaces_.cardPlaceable();
    return placeable ? Place::card : Place::notification;
}

void CodeCenter::notchDidDeliver(bool delivered, const std::string& id) {
    // The card may have been copied, dismissed or swept while the answer was on its way.
    if (!card(id)) return;
    setPlace(id, delivered ? Place::notch : cardPlace());
    announce();
}

void CodeCenter::setSurfaces(Surfaces surfaces) {
    surfaces_ = std::move(surfaces);
    if (!surfaces_.notch) return;
    // Both handlers check this flag, so an event that arrives after the center is gone does
    // nothing.
    std::weak_ptr<bool> alive = alive_;
    surfaces_.notch->onEvent = [this, alive](const std::string& id, BridgeEvent event) {
        if (!alive.expired()) handleNotchEvent(id, event);
    };
    surfaces_.notch->onLost = [this, alive](const std::vector<std::string>& ids) {
        if (!alive.expired()) handleNotchLost(ids);
    };
}

// Events for a card no longer here are ignored. Where the notch app reports the end of a card
// itself, dismiss is told not to revoke it there.
void CodeCenter::handleNotchEvent(const std::string& id, BridgeEvent event) {
    const Card* found = card(id);
    if (!found) return;
    switch (event) {
        // The place was already set when the delivery was confirmed.
        case BridgeEvent::shown:
            return;
        case BridgeEvent::copied:
        // The card is copied because finishCopy dismisses the stored one while still using its
        // argument.
        case BridgeEvent::pasted:
            // The notch app copied the code itself.
            return finishCopy(Card(*found));
        case BridgeEvent::open:
            return open(id);
        case BridgeEvent::dismissed:
        case BridgeEvent::expired:
            return dismiss(id, false);
    }
}

// Brings cards the notch app can no longer show back to the card or the notification. Cards that
// have moved elsewhere since are skipped, and observers are told once for the whole batch.
void CodeCenter::handleNotchLost(const std::vector<std::string>& ids) {
    const Date now = store_.environment().clock->now();
    bool moved = false;
    for (const auto& id : ids) {
        const Card* found = card(id);
        // Those past their time are left to the sweep.
        if (!found || found->place != Place::notch || found->finding.expiresAt <= now) continue;
        setPlace(id, cardPlace());
        moved = true;
    }
    if (moved) announce();
}

// Builds what the notch app is sent: a code with its display form, or for a link just the host,
// never the full address. Opening a link therefore comes back as an `open` event. Gives nothing
// when the finding is neither a code nor a link with a host.
std::optional<BridgeMessage> CodeCenter::bridgeMessage(const Card& card, std::int64_t clearAfter) {
    static constexpr std::string_view colors[] = {"#3361AD", "#BF613D", "#5C875C", "#805C9E",
                                                  "#C79433", "#338C8F", "#C25C7A", "#6B7585"};
    const auto expiresAt = static_cast<std::int64_t>(secondsSince1970(card.finding.expiresAt));
    // The mask keeps the index within the eight colours, so account colour 9 takes entry 1.
    const std::string color(colors[card.colorIndex & 7]);
    const std::string sender = text::characterPrefix(card.sender, 80);
    const std::string account = text::characterPrefix(card.accountName, 40);
    // A clearing time below 1 is left out of the message instead of being sent as zero.
    if (const auto code = card.finding.code()) {
        return BridgeMessage{BridgeCode{.id = card.id,
                                        .code = *code,
                                        .display = card.finding.displayCode(),
                                        .sender = sender,
                                        .account = account,
                                        .accountColor = color,
                                        .expiresAt = expiresAt,
                                        .verified = card.finding.verified,
                                        .newSender = card.newSender,
                                        .clearAfter = clearAfter >= 1 ? std::optional<std::int64_t>(clearAfter)
                                                                      : std::nullopt}};
    }
    const auto* link = std::get_if<CodeFinding::Link>(&card.finding.kind);
    if (!link) return std::nullopt;
    const auto host = link->link.url.host();
    if (!host || host->empty()) return std::nullopt;
    return BridgeMessage{BridgeLink{.id = card.id,
                                    .sender = sender,
                                    .host = text::asciiLowercased(*host),
                                    .account = account,
                                    .accountColor = color,
                                    .verified = link->trusted,
                                    .expiresAt = expiresAt}};
}

void CodeCenter::announce() {
    if (surfaces_.cardsChanged) surfaces_.cardsChanged();
}

// An unknown id is harmless: the queue, the notice and the timer are still brought up to date.
// `revoke` matters only for a card that is in the notch app.
void CodeCenter::dismiss(const std::string& id, bool revoke) {
    queue_.remove(id);
    const auto found = std::ranges::find(cards_, id, &Card::id);
    if (found != cards_.end()) {
        // The claim and the place are read from the card, so both steps come before it is erased.
        claimed_.erase(found->summaryID);
        if (revoke && found->place == Place::notch && surfaces_.notch) surfaces_.notch->link().revoke(id);
        cards_.erase(found);
    }
    // `id` is used after the erase, so callers must not pass a reference to the stored card's own
    // id.
    store_.environment().system->removeCodeNotice(id);
    announce();
    // The card removed may have been the next to expire, so the timer is set again for the one
    // that follows.
    scheduleExpiry();
}

// Keeps a single timer, for the earliest expiry in the queue, and none when the queue is empty.
void CodeCenter::scheduleExpiry() {
    if (expiryTask_) expiryTask_->cancel();
    expiryTask_.reset();
    const auto next = queue_.nextExpiry();
    if (!next) return;
    auto clock = store_.environment().clock;
    // A card with 10 seconds left wakes the sweep after 10.25, when its expiry has surely passed.
    // A time already past gives a wait of zero, not a negative one.
    const auto wait = std::max(Clock::Duration::zero(),
                               std::chrono::duration_cast<Clock::Duration>(*next + sweepLag - clock->now()));
    std::weak_ptr<MailStore> weak = store_.weak_from_this();
    std::weak_ptr<bool> alive = alive_;
    expiryTask_ = StoreTask::spawn(store_.environment().main,
                                   [weak, alive, clock, wait](TaskHandle task) -> asio::awaitable<void> {
                                       auto sleep = task->sleep(*clock, wait);
                                       (void)co_await std::move(sleep);
                                       auto store = weak.lock();
                                       // A timer that was replaced can still wake from its sleep;
                                       // the cancelled test keeps it from sweeping.
                                       if (!store || alive.expired() || task->isCancelled()) co_return;
                                       store->codeCenter().sweepExpired();
                                   });
}

void CodeCenter::sweepExpired() {
    const Date now = store_.environment().clock->now();
    // The ids are gathered first because dismiss erases from the list being walked.
    std::vector<std::string> expired;
    for (const Card& card : cards_)
        if (card.finding.expiresAt <= now) expired.push_back(card.id);
    for (const auto& id : expired) dismiss(id);
    // Needed when nothing had expired yet: no dismiss has run then, and the timer that woke this
    // sweep is used up.
    scheduleExpiry();
}

// Does nothing while the app is locked, for an unknown card, or for one that holds a link instead
// of a code.
void CodeCenter::copy(const std::string& id) {
    if (surfaces_.appLocked && surfaces_.appLocked()) return;
    const Card* found = card(id);
    if (!found) return;
    const auto code = found->finding.code();
    if (!code) return;
    // A copy, since finishCopy ends by dismissing the stored card.
    const Card copied = *found;
    store_.copyCodeToPasteboard(*code, loadSettings(store_).clearClipboardAfter, false);
    finishCopy(copied);
}

// Shared by every way a card is used up: copied here, copied or pasted by the notch app, or a
// trusted link opened. `card` must not be the stored one, which goes away at the end.
void CodeCenter::finishCopy(const Card& card) {
    const CodeSettings settings = loadSettings(store_);
    if (settings.markReadOnCopy) {
        const auto& messages = store_.messages();
        const auto shown =
            std::ranges::find_if(messages, [&](const MessageSummary& m) { return m.id() == card.summaryID; });
        if (shown != messages.end()) {
            // The store's own step after a copy: read at once, and tidied later where asked.
            store_.noteCodeCopied(*shown);
        } else if (auto session = store_.session(card.route.accountID)) {
            // The message isn't loaded, so its flag is set directly on the server. Nobody waits
            // for the result: a failure leaves the message unread. The task holds the session to
            // keep it alive until the command ends.
            StoreTask::spawn(store_.environment().main,
                             [session, route = card.route](TaskHandle) -> asio::awaitable<void> {
                                 auto marking =
                                     session->storeFlags("\\Seen", true, {route.uid}, route.mailbox);
                                 (void)co_await std::move(marking);
                             });
        }
    }
    dismiss(card.id);
}

// Finds the card by the message's route instead of its id. Gives false when no card belongs to the
// message or its code has expired, and copies nothing then.
bool CodeCenter::copyFromNotice(const MessageRoute& route) {
    const auto found = std::ranges::find_if(cards_, [&](const Card& card) {
        return card.route.accountID == route.accountID && card.route.mailbox == route.mailbox &&
               card.route.uid == route.uid;
    });
    if (found == cards_.end() || !liveCode(found->id)) return false;
    copy(found->id);
    return true;
}

// Only a trusted link is opened in the browser, and that counts as using the card. For an
// untrusted link or a code the app comes forward and shows the message instead.
void CodeCenter::open(const std::string& id) {
    const Card* found = card(id);
    if (!found) return;
    const Card opened = *found;
    if (const auto* link = std::get_if<CodeFinding::Link>(&opened.finding.kind); link && link->trusted) {
        store_.environment().system->openURL(link->link.url.string());
        return finishCopy(opened);
    }
    if (surfaces_.activate) surfaces_.activate();
    store_.showMessage(opened.route.accountID, opened.route.mailbox, opened.route.uid);
    dismiss(opened.id);
}

}  // namespace corvane
