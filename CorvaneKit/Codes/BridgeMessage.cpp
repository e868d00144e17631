/*
 * Maps the bridge's enums to their wire words and back, and names and describes messages for logs.
 * The tables are indexed by enum value or variant position, so their order must follow the
 * declarations. Descriptions pass card ids through shortID and leave codes out.
 */
#include "Codes/BridgeMessage.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "Support/Text.h"

namespace corvane {

namespace {
// An entry's position is its enumerator's value: pending is 1, and so is "pending". Reordering one
// side alone still compiles but mixes up the words.
constexpr std::array<std::string_view, 3> kStates{"paired", "pending", "off"};
constexpr std::array<std::string_view, 6> kEvents{"shown", "copied",    "pasted",
                                                  "open",  "dismissed", "expired"};

// A card id as logs show it: its first 8 characters and an ellipsis.
std::string shortID(std::string_view id) { return text::characterPrefix(id, 8) + "\u2026"; }

Date dateFromSeconds(std::int64_t seconds) {
    // Clamped to what the clock can hold rather than wrapped.
    constexpr std::int64_t limit = 9'000'000'000;
    // In 64-bit nanoseconds the limit is 9.0e18, just below the 9.22e18 maximum; the clamp must
    // come before the cast, which could overflow.
    return Date(
        std::chrono::duration_cast<Date::duration>(std::chrono::seconds(std::clamp(seconds, -limit, limit))));
}

// Merges the lambdas into one visitor, so std::visit fails to compile if a message type has no
// matching lambda.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
}  // namespace

std::string_view rawValue(BridgeState state) { return kStates.at(static_cast<std::size_t>(state)); }
std::string_view rawValue(BridgeEvent event) { return kEvents.at(static_cast<std::size_t>(event)); }

// Exact, case-sensitive match: "off" gives the third state, "Off" or an empty text nullopt.
std::optional<BridgeState> bridgeStateFromRawValue(std::string_view text) {
    for (std::size_t i = 0; i < kStates.size(); ++i)
        if (kStates[i] == text) return static_cast<BridgeState>(i);
    return std::nullopt;
}

std::optional<BridgeEvent> bridgeEventFromRawValue(std::string_view text) {
    for (std::size_t i = 0; i < kEvents.size(); ++i)
        if (kEvents[i] == text) return static_cast<BridgeEvent>(i);
    return std::nullopt;
}

Date BridgeCode::expiryDate() const { return dateFromSeconds(expiresAt); }
Date BridgeLink::expiryDate() const { return dateFromSeconds(expiresAt); }

std::string BridgeCode::description() const {
    return "BridgeCode(id: " + shortID(id) + ", code: <redacted>)";
}

std::string_view BridgeMessage::typeName() const {
    static constexpr std::array<std::string_view, 6> names{"hello",  "code",  "link",
                                                           "revoke", "event", "status"};
    // A Revoke has index 3 and gives "revoke"; a new alternative needs its name in the table, or
    // at throws.
    return names.at(value.index());
}

std::string BridgeMessage::description() const {
    return std::visit(
        Overloaded{
            [](const BridgeHello& hello) { return "hello(" + hello.app + ")"; },
            [](const BridgeCode& code) { return "code(" + shortID(code.id) + ")"; },
            [](const BridgeLink& link) { return "link(" + shortID(link.id) + ")"; },
            [](const Revoke& revoke) { return "revoke(" + shortID(revoke.id) + ")"; },
            [](const Event& event) {
                return "event(" + shortID(event.id) + ", " + std::string(rawValue(event.event)) + ")";
            },
            [](const Status& status) { return "status(" + std::string(rawValue(status.state)) + ")"; },
        },
        value);
}

}  // namespace corvane
