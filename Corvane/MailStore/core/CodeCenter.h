#pragma once
// The verification-code centre: watches the new mail the store hands over for one-time codes and
// sign-in links, holds back the ordinary notice of each message while it looks, and keeps a card
// for every code worth showing until it is copied, opened, dismissed, replaced or expired. The
// card goes to the notch app where the person chose it and it takes the card, else to the floating
// code card (and a code notice), or to a notice alone where the desktop can't place the card or
// the app is locked. A plain object the store owns, on the main executor.
#include <asio/awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "Codes/BridgeMessage.h"
#include "Codes/CodeCardQueue.h"
#include "Codes/CodeFinding.h"
#include "Support/Date.h"
#include "Support/Uuid.h"
#include "Triage/CodeSettings.h"
#include "Triage/MessageRoute.h"

namespace corvane {

class MailStore;
class NotchBridge;
class StoreTask;

class CodeCenter {
public:
    // pending: shown nowhere yet, while the notch app is asked to take it.
    enum class Place : std::uint8_t { pending, notch, card, notification };

    struct Card {
        std::string id;  // 32 lower-case hexadecimal digits
        CodeFinding finding;
        std::string sender;
        std::string accountName;
        int colorIndex = 0;
        MessageRoute route;
        std::string summaryID;
        bool newSender = false;
        std::optional<std::string> sound;
        Place place = Place::pending;
    };

    // Where the cards show; a missing hook shows nothing there.
    struct Surfaces {
        // False where the desktop can't place the card (Wayland): the code goes to a notice.
        std::function<bool()> cardPlaceable;
        std::function<bool()> appLocked;
        std::function<void(const Card&)> showCard;
        // The card list changed: the card and the tray's codes follow.
        std::function<void()> cardsChanged;
        // Brings the app forward (before Open shows the message).
        std::function<void()> activate;
        // The link to the notch app; none: cards meant for it go to the card.
        NotchBridge* notch = nullptr;
    };

    // Above this size only the subject and the list snippet are read; below, the message is
    // fetched and at most textCap bytes of its text go to the finder.
    static constexpr std::int64_t fullScanLimit = 256 * 1024;
    static constexpr std::size_t textCap = 64 * 1024;
    // The code notice's button.
    static constexpr std::string_view copyAction = "corvane.copy-code";

    explicit CodeCenter(MailStore& store);
    ~CodeCenter();
    CodeCenter(const CodeCenter&) = delete;
    CodeCenter& operator=(const CodeCenter&) = delete;

    // Also takes the notch bridge's events and losses, while this centre lives.
    void setSurfaces(Surfaces surfaces);

    // New messages of one mailbox, after the rules ran and before the notices are offered.
    void ingest(const std::vector<MessageSummary>& messages, const MailboxRef& ref);
    // The message's ordinary notice is held back while this holds.
    bool isClaimed(const std::string& summaryID) const { return claimed_.contains(summaryID); }

    const std::vector<Card>& cards() const { return cards_; }
    const Card* card(const std::string& id) const;
    // The card's code while it lives, holds a code and has not expired.
    std::optional<std::string> liveCode(const std::string& id) const;

    // Copies the code (clearing the clipboard on the settings' timer), marks the message read and
    // removes the card; nothing while the app is locked or for a link.
    void copy(const std::string& id);
    // A trusted link in the browser; anything else shows the message in the app. The card goes.
    void open(const std::string& id);
    // Removes the card everywhere; one the notch app shows is taken back there unless `revoke` is
    // false (the notch app itself ended it).
    void dismiss(const std::string& id, bool revoke = true);
    // The notice's Copy Code: the live card of the routed message, copied as from the card;
    // false when there is none (the code expired, or an earlier run of the app showed it).
    bool copyFromNotice(const MessageRoute& route);
    // With no live card: the routed message read again and its code copied as the reader's Copy
    // Code does; false when it holds no code that is still good.
    static asio::awaitable<bool> copyFromMessage(std::weak_ptr<MailStore> store, MessageRoute route);
    // Removes the cards whose time is up; after a wake too.
    void sweepExpired();
    // What the notch app did with a card it shows, and the cards it stopped showing because the
    // link to it broke (those still good come back as cards).
    void handleNotchEvent(const std::string& id, BridgeEvent event);
    void handleNotchLost(const std::vector<std::string>& ids);

    // The message for the notch app: a code, or a link with a host; none for a link without one.
    static std::optional<BridgeMessage> bridgeMessage(const Card& card, std::int64_t clearAfter);

    // The code settings as stored (the defaults when missing or unreadable).
    static CodeSettings loadSettings(const MailStore& store);
    // The account's name when short enough, else the address before the at sign.
    static std::string accountName(const std::string& name, const std::string& email);
    // "2:06" for 125.01 s, "0:00" past the end.
    static std::string countdown(double seconds);

private:
    struct Scan {
        MessageSummary summary;
        MessageRoute route;
        std::optional<std::string> sound;
        bool newSender = false;
    };

    // Fetches the message (under the size cap; else, or when it can't be fetched, its subject and
    // snippet stand in) and asks the finder, parsing off the main executor.
    static asio::awaitable<std::optional<CodeFinding>> scanMessage(std::weak_ptr<MailStore> store,
                                                                   MessageSummary summary,
                                                                   MessageRoute route);
    void startScans(const Uuid& account);
    void place(const Scan& scan, std::optional<CodeFinding> finding);
    void setPlace(const std::string& id, Place place);
    // The floating card, or a notice alone where it can't show.
    Place cardPlace() const;
    void notchDidDeliver(bool delivered, const std::string& id);
    void release(const Scan& scan);
    void finishCopy(const Card& card);
    void scheduleExpiry();
    void announce();

    MailStore& store_;
    Surfaces surfaces_;
    std::vector<Card> cards_;
    CodeCardQueue<std::string> queue_;
    std::set<std::string> claimed_;
    // One scan per account at a time; the rest wait in order.
    std::map<Uuid, std::deque<Scan>> waiting_;
    std::set<Uuid> scanning_;
    std::shared_ptr<StoreTask> expiryTask_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvane
