#pragma once
// What a swipe slot of a message-list row does, with its stored name, the names and symbols shown
// in the settings and on the row buttons, and whether it takes the conversation out of the list.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

// A small class around the case so that it carries its texts; compares and switches as the case.
class SwipeAction {
public:
    enum Value : std::uint8_t {
        none,
        toggleRead,
        star,
        archive,
        trash,
        snooze,
        pin,
        replyLater,
        setAside,
        moveToFolder
    };

    constexpr SwipeAction(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }    // NOLINT: switch and compare as the case

    // The case name, which is also the stored text.
    std::string_view rawValue() const;
    // Exactly one of the ten case names, letter case included; nullopt otherwise.
    static std::optional<SwipeAction> fromRawValue(std::string_view text);
    // The ten cases in declaration order.
    static std::span<const SwipeAction> allCases();

    // The name in the settings pickers.
    std::string_view settingsTitle() const;
    // The label and symbol of the row button for a conversation with these properties; each flag
    // matters only to the action it concerns (read state, flag, pin).
    std::string_view title(bool hasUnread, bool isFlagged, bool isPinned) const;
    std::string_view symbolName(bool hasUnread, bool isFlagged, bool isPinned) const;
    // Archive, trash, snooze and move take the conversation out of the list.
    bool removesConversation() const;

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<SwipeAction> {
    static void write(const JsonWriter& out, SwipeAction value);
    static JsonResult<SwipeAction> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SwipeAction> {
    std::size_t operator()(corvane::SwipeAction value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
