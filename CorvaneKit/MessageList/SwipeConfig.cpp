/*
 * Carries a swipe configuration to and from its text and JSON forms and derives the buttons of an
 * edge. The two forms treat bad input differently: the text reader starts from standard() and
 * replaces only what it recognises, while the JSON reader gives either a whole configuration or an
 * error. storageValue and fromStorageValue depend on one shared slot order, short before long and
 * leading before trailing, with the switch last.
 */
#include "MessageList/SwipeConfig.h"

#include "Support/HashCombine.h"

namespace corvane {

SwipeConfig SwipeConfig::standard() {
    // Filled by position, so the values follow the field order of the struct.
    return SwipeConfig{SwipeAction::toggleRead, SwipeAction::star, SwipeAction::archive, SwipeAction::trash,
                       true};
}

// The standard configuration becomes "toggleRead,star,archive,trash,1". No action name contains a
// comma, so nothing needs escaping.
std::string SwipeConfig::storageValue() const {
    std::string text;
    for (const SwipeAction action : {leadingShort, leadingLong, trailingShort, trailingLong}) {
        text += action.rawValue();
        text += ',';
    }
    text += isEnabled ? '1' : '0';
    return text;
}

SwipeConfig SwipeConfig::fromStorageValue(std::optional<std::string_view> text) {
    SwipeConfig config = standard();
    // Pointers into config, in the order storageValue writes the slots; a different order here
    // would swap stored actions silently.
    SwipeAction* slots[] = {&config.leadingShort, &config.leadingLong, &config.trailingShort,
                            &config.trailingLong};
    // No stored text is treated as an empty one: its single empty piece names no action, so the
    // result is standard().
    const std::string_view rest = text.value_or(std::string_view());
    // Every comma ends a piece, empty pieces included; pieces are not trimmed.
    std::size_t start = 0;
    // "pin,,bogus" sets leadingShort to pin and leaves star, archive, trash and the switch as
    // standard. Anything after a fifth piece is ignored.
    for (std::size_t index = 0; index < 5; ++index) {
        if (start > rest.size()) break;
        const std::size_t comma = rest.find(',', start);
        const std::string_view piece =
            rest.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (index < 4) {
            if (const auto action = SwipeAction::fromRawValue(piece)) *slots[index] = *action;
        } else {
            config.isEnabled = piece != "0";
        }
        if (comma == std::string_view::npos) break;
        // After a trailing comma start equals rest.size(), which substr still accepts, giving an
        // empty last piece.
        start = comma + 1;
    }
    return config;
}

// The standard trailing edge gives trash, then archive. isEnabled is not consulted here; isActive
// answers for that.
std::vector<SwipeAction> SwipeConfig::actions(SwipeEdge edge) const {
    const SwipeAction longSlot = edge == SwipeEdge::leading ? leadingLong : trailingLong;
    const SwipeAction shortSlot = edge == SwipeEdge::leading ? leadingShort : trailingShort;
    std::vector<SwipeAction> buttons;
    if (longSlot != SwipeAction::none) buttons.push_back(longSlot);
    if (shortSlot != SwipeAction::none && shortSlot != longSlot) buttons.push_back(shortSlot);
    return buttons;
}

// When this is true, the long slot's action is also the first element of actions(edge).
bool SwipeConfig::allowsFullSwipe(SwipeEdge edge) const {
    return (edge == SwipeEdge::leading ? leadingLong : trailingLong) != SwipeAction::none;
}

void JsonCodec<SwipeConfig>::write(const JsonWriter& out, const SwipeConfig& value) {
    out.object()
        .set("isEnabled", value.isEnabled)
        .set("leadingLong", value.leadingLong)
        .set("leadingShort", value.leadingShort)
        .set("trailingLong", value.trailingLong)
        .set("trailingShort", value.trailingShort);
}

JsonResult<SwipeConfig> JsonCodec<SwipeConfig>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    const auto leadingShort = object.required<SwipeAction>("leadingShort");
    const auto leadingLong = object.required<SwipeAction>("leadingLong");
    const auto trailingShort = object.required<SwipeAction>("trailingShort");
    const auto trailingLong = object.required<SwipeAction>("trailingLong");
    const auto isEnabled = object.required<bool>("isEnabled");
    // Has to come before the dereferences below, since a field that failed to read holds no value.
    if (!object.ok()) return std::unexpected(*object.firstError());
    return SwipeConfig{*leadingShort, *leadingLong, *trailingShort, *trailingLong, *isEnabled};
}

}  // namespace corvane

// Covers the same five fields as operator==, so equal configurations hash alike.
std::size_t std::hash<corvane::SwipeConfig>::operator()(const corvane::SwipeConfig& value) const noexcept {
    std::size_t seed = std::hash<corvane::SwipeAction>{}(value.leadingShort);
    for (const corvane::SwipeAction action : {value.leadingLong, value.trailingShort, value.trailingLong})
        corvane::hashCombine(seed, std::hash<corvane::SwipeAction>{}(action));
    corvane::hashCombine(seed, value.isEnabled ? 1 : 0);
    return seed;
}
