#pragma once
// The app's own links, "corvane://...": the inbox, a new message with fields filled in, or one
// stored message by account, mailbox and UID. The one definition of the format: the app, the
// helper and the widgets build and read links only through it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "Support/URLComponents.h"
#include "Support/Uuid.h"
#include "Surfaces/MailtoRequest.h"

namespace corvane {

struct Mailbox;

class CorvaneLink {
public:
    struct Message {
        Uuid accountID;
        std::string mailbox;  // the path as the server names it, not encoded
        std::uint32_t uid = 0;
        friend bool operator==(const Message&, const Message&) = default;
    };
    struct Inbox {
        friend bool operator==(const Inbox&, const Inbox&) = default;
    };
    using Place = std::variant<Message, MailtoRequest, Inbox>;

    static constexpr std::string_view scheme = "corvane";

    CorvaneLink(Place place) : place_(std::move(place)) {}  // NOLINT: a place is a link
    static CorvaneLink inbox() { return CorvaneLink(Inbox{}); }
    static CorvaneLink message(Uuid accountID, std::string mailbox, std::uint32_t uid) {
        return CorvaneLink(Message{accountID, std::move(mailbox), uid});
    }
    static CorvaneLink compose(MailtoRequest request) { return CorvaneLink(std::move(request)); }

    const Place& place() const { return place_; }

    // The link as a URL; never fails (the inbox link is the last resort).
    URLComponents url() const;

    // Nothing when the text is not a well-formed `corvane:` link of a known place.
    static std::optional<CorvaneLink> fromString(std::string_view text);
    static std::optional<CorvaneLink> fromURL(const URLComponents& url) { return fromString(url.string()); }

    // A message link's place when its mailbox is one of `knownMailboxes`, the mailboxes of the
    // link's account (matched by path as the server spells it); nothing for any other link. A
    // link is outside input: what it names is only acted on once matched here.
    std::optional<Message> knownMessage(std::span<const Mailbox> knownMailboxes) const;

    friend bool operator==(const CorvaneLink&, const CorvaneLink&) = default;

private:
    Place place_;
};

}  // namespace corvane
