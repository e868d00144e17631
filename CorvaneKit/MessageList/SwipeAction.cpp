/*
 * Maps each swipe action to its stored name, its wording and its symbol, and maps stored names
 * back to actions. The names are spelled out only in rawValue: fromRawValue finds a case by
 * comparing against it, and the JSON codec writes with the one and reads with the other. The
 * returned views point at string literals, so they stay valid for the whole run. The switches name
 * the ten cases without a default, each followed by a fallback return.
 */
#include "MessageList/SwipeAction.h"

#include <array>

namespace corvane {

namespace {

// Both allCases and the search in fromRawValue run over this array, so a case left out would still
// be written by rawValue but not read back. SwipeAction has no default constructor, so a list
// shorter or longer than ten entries does not compile.
constexpr std::array<SwipeAction, 10> kSwipeActionCases{
    SwipeAction::none,     SwipeAction::toggleRead,  SwipeAction::star, SwipeAction::archive,
    SwipeAction::trash,    SwipeAction::snooze,      SwipeAction::pin,  SwipeAction::replyLater,
    SwipeAction::setAside, SwipeAction::moveToFolder};

}  // namespace

// These texts end up in stored settings and JSON. Renaming one makes older data unreadable:
// SwipeConfig::fromStorageValue would fall back to the standard action of that slot, and the JSON
// read would fail.
std::string_view SwipeAction::rawValue() const {
    switch (value_) {
        case none:
            return "none";
        case toggleRead:
            return "toggleRead";
        case star:
            return "star";
        case archive:
            return "archive";
        case trash:
            return "trash";
        case snooze:
            return "snooze";
        case pin:
            return "pin";
        case replyLater:
            return "replyLater";
        case setAside:
            return "setAside";
        case moveToFolder:
            return "moveToFolder";
    }
    // Reached only if value_ holds a number outside the enumeration, for example after a cast;
    // without it the function would run off its end.
    return "none";
}

// "star" is returned at the third entry, while "Star" or an empty text passes all ten and gives
// nullopt.
std::optional<SwipeAction> SwipeAction::fromRawValue(std::string_view text) {
    for (const SwipeAction action : kSwipeActionCases)
        if (action.rawValue() == text) return action;
    return std::nullopt;
}

// The span views an array of static lifetime, so callers may keep it.
std::span<const SwipeAction> SwipeAction::allCases() { return kSwipeActionCases; }

std::string_view SwipeAction::settingsTitle() const {
    switch (value_) {
        case none:
            return "None";
        case toggleRead:
            return "Read / Unread";
        case star:
            return "Star";
        case archive:
            return "Archive";
        case trash:
            return "Move to Trash";
        case snooze:
            return "Snooze";
        case pin:
            return "Pin";
        case replyLater:
            return "Reply Later";
        case setAside:
            return "Set Aside";
        case moveToFolder:
            return "Move to Folder\u2026";
    }
    return "None";
}

// The flags give the present state and the label names the change: with hasUnread true the button
// reads "Mark as Read", with isPinned true "Unpin".
std::string_view SwipeAction::title(bool hasUnread, bool isFlagged, bool isPinned) const {
    switch (value_) {
        case none:
            return "None";
        case toggleRead:
            return hasUnread ? "Mark as Read" : "Mark as Unread";
        case star:
            return isFlagged ? "Unstar" : "Star";
        case archive:
            return "Archive";
        case trash:
            return "Trash";
        case snooze:
            return "Snooze";
        case pin:
            return isPinned ? "Unpin" : "Pin";
        case replyLater:
            return "Reply Later";
        case setAside:
            return "Set Aside";
        case moveToFolder:
            return "Move";
    }
    return "None";
}

// Picks by the same flags and in the same direction as title, so the two have to change together.
std::string_view SwipeAction::symbolName(bool hasUnread, bool isFlagged, bool isPinned) const {
    switch (value_) {
        case none:
            return "circle.slash";
        case toggleRead:
            return hasUnread ? "envelope.open" : "envelope.badge";
        case star:
            return isFlagged ? "star.slash" : "star";
        case archive:
            return "archivebox";
        case trash:
            return "trash";
        case snooze:
            return "moon.zzz";
        case pin:
            return isPinned ? "pin.slash" : "pin";
        case replyLater:
            return "arrowshape.turn.up.left";
        case setAside:
            return "bookmark";
        case moveToFolder:
            return "folder";
    }
    return "circle.slash";
}

// Set aside and reply later answer false. This is no switch, so a new case also answers false
// until it is named here.
bool SwipeAction::removesConversation() const {
    return value_ == archive || value_ == trash || value_ == snooze || value_ == moveToFolder;
}

void JsonCodec<SwipeAction>::write(const JsonWriter& out, SwipeAction value) { out.string(value.rawValue()); }

JsonResult<SwipeAction> JsonCodec<SwipeAction>::read(const JsonReader& in) {
    auto text = in.string();
    // A value that is no string keeps the reader's own error; "unknown case" below is for a string
    // that names no action.
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto action = SwipeAction::fromRawValue(*text)) return *action;
    return std::unexpected(in.error("unknown case"));
}

}  // namespace corvane
