#pragma once
// The user's choice of swipe actions: a short and a long slot on each edge of a message-list row,
// and the switch for swipes as a whole. The app keeps it in its settings under the key
// "listSwipeActions" as the one-line text form (storageValue), standard() when nothing is stored.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MessageList/SwipeAction.h"
#include "MessageList/SwipeEdge.h"
#include "Support/Json.h"

namespace corvane {

struct SwipeConfig {
    SwipeAction leadingShort;   // "Swipe right"
    SwipeAction leadingLong;    // "Long swipe right"
    SwipeAction trailingShort;  // "Swipe left"
    SwipeAction trailingLong;   // "Long swipe left"
    bool isEnabled;

    // Read / unread and star on the leading edge, archive and trash on the trailing one, on.
    static SwipeConfig standard();

    // The four raw values, then "1" or "0", joined with commas.
    std::string storageValue() const;
    // Reads the text form slot by slot: a missing or unrecognised piece keeps the standard value
    // of its slot, and only a fifth piece of exactly "0" turns swipes off. Never fails.
    static SwipeConfig fromStorageValue(std::optional<std::string_view> text);

    // The buttons of the edge: the long slot, then the short one unless it repeats it; "none"
    // slots left out.
    std::vector<SwipeAction> actions(SwipeEdge edge) const;
    // The edge's long slot holds an action.
    bool allowsFullSwipe(SwipeEdge edge) const;
    // Swipes are on and not suppressed by the caller.
    bool isActive(bool suppressed) const { return isEnabled && !suppressed; }

    friend bool operator==(const SwipeConfig&, const SwipeConfig&) = default;
};

// {"isEnabled", "leadingLong", "leadingShort", "trailingLong", "trailingShort"}: all five
// required, the actions as raw values.
template <>
struct JsonCodec<SwipeConfig> {
    static void write(const JsonWriter& out, const SwipeConfig& value);
    static JsonResult<SwipeConfig> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SwipeConfig> {
    std::size_t operator()(const corvane::SwipeConfig& value) const noexcept;
};
