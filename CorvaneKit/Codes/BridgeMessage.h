#pragma once
// The messages the mail app and the notch app Pellory exchange, with their payload records.
// Descriptions for logs never show a code and cut card ids to their first 8 characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Support/Date.h"

namespace corvane {

// The pairing state of the link as one side sees it.
enum class BridgeState : std::uint8_t { paired, pending, off };
// What happened to a card on the notch app.
enum class BridgeEvent : std::uint8_t { shown, copied, pasted, open, dismissed, expired };

std::string_view rawValue(BridgeState state);
std::string_view rawValue(BridgeEvent event);
std::optional<BridgeState> bridgeStateFromRawValue(std::string_view text);
std::optional<BridgeEvent> bridgeEventFromRawValue(std::string_view text);

struct BridgeHello {
    std::string app;  // "corvane" from the mail app, "pellory" from the notch app
    std::optional<std::string> appVersion;
    std::vector<std::string> features;
    std::optional<BridgeState> state;

    friend bool operator==(const BridgeHello&, const BridgeHello&) = default;
};

struct BridgeCode {
    std::string id;       // card id: 8 to 64 hexadecimal digits or "-"
    std::string code;     // 4 to 12 ASCII letters or digits
    std::string display;  // at most 16 ASCII letters, digits or spaces
    std::string sender;
    std::optional<std::string> account;
    std::optional<std::string> accountColor;  // "#" and six hexadecimal digits
    std::int64_t expiresAt = 0;               // seconds since 1970
    bool verified = false;
    bool newSender = false;
    std::optional<std::int64_t> clearAfter;  // seconds, 0 to 3600

    Date expiryDate() const;
    // "BridgeCode(id: 0123abcd…, code: <redacted>)".
    std::string description() const;

    friend bool operator==(const BridgeCode&, const BridgeCode&) = default;
};

struct BridgeLink {
    std::string id;
    std::string sender;
    std::string host;  // 1 to 253 ASCII letters, digits, "." or "-"
    std::optional<std::string> account;
    std::optional<std::string> accountColor;
    bool verified = false;
    std::int64_t expiresAt = 0;

    Date expiryDate() const;

    friend bool operator==(const BridgeLink&, const BridgeLink&) = default;
};

struct BridgeMessage {
    struct Revoke {
        std::string id;
        friend bool operator==(const Revoke&, const Revoke&) = default;
    };
    struct Event {
        std::string id;
        BridgeEvent event;
        friend bool operator==(const Event&, const Event&) = default;
    };
    struct Status {
        BridgeState state;
        friend bool operator==(const Status&, const Status&) = default;
    };

    // Cases in wire order: hello, code, link, revoke, event, status.
    std::variant<BridgeHello, BridgeCode, BridgeLink, Revoke, Event, Status> value;

    // The wire "type": "hello", "code", "link", "revoke", "event" or "status".
    std::string_view typeName() const;
    // "hello(corvane)", "code(0123abcd…)", "event(0123abcd…, copied)", "status(off)".
    std::string description() const;

    friend bool operator==(const BridgeMessage&, const BridgeMessage&) = default;
};

}  // namespace corvane
