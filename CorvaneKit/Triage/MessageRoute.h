#pragma once
// The address of one message outside the message list: in a notification's payload, as the value
// that identifies a message window, and as the argument of actions taken from notifications,
// intents and message windows. Two forms: the notification payload (userInfo) and the keyed form
// (JsonCodec).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MessageRoute {
    Uuid accountID;
    std::string mailbox;  // the path as the account's server names it
    std::uint32_t uid = 0;
    std::optional<std::string> messageID;  // the Message-ID header value, when known

    MessageRoute() = default;
    MessageRoute(Uuid accountID, std::string mailbox, std::uint32_t uid,
                 std::optional<std::string> messageID = std::nullopt);

    // {"account": upper-case UUID text, "mailbox": text, "uid": integer, "messageID": text when
    // known}. A notification may add keys of its own beside these.
    JsonDocument userInfo() const;
    // The route a payload carries, or nothing: "account" must be a UUID text (either case),
    // "mailbox" text, "uid" an integer from 0 to 4294967295; "messageID" is taken only when it is
    // text. Other keys are ignored. Never fails otherwise.
    static std::optional<MessageRoute> fromUserInfo(const JsonReader& userInfo);

    friend bool operator==(const MessageRoute&, const MessageRoute&) = default;
};

// {"accountID", "mailbox", "uid", "messageID" (left out when absent)}; the first three required,
// a messageID present must be text or null.
template <>
struct JsonCodec<MessageRoute> {
    static void write(const JsonWriter& out, const MessageRoute& route);
    static JsonResult<MessageRoute> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MessageRoute> {
    std::size_t operator()(const corvane::MessageRoute& route) const noexcept;
};
