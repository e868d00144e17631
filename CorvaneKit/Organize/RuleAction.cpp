/*
 * Translates a rule action, held as a variant, into the editor's kinds, into JSON and into a hash.
 * Much of this runs on the variant's index: kind() picks from kKinds by it, write() picks the case
 * name by it, and read() switches on the position of the name it found. The variant's
 * alternatives, both tables and the switch in read() must therefore change together. Notify stands
 * apart, as one alternative that yields two kinds.
 */
#include "Organize/RuleAction.h"

#include <array>

#include "Support/HashCombine.h"

namespace corvane {

namespace {

using Kind = RuleAction::Kind;
// The first six entries must stand at the index of their alternative, since kind() looks them up
// by it; the two notify kinds are told apart by the flag instead. This is also the order
// allCases() hands out.
constexpr std::array<Kind, 8> kKinds{Kind::moveTo, Kind::archive,   Kind::trash,  Kind::markRead,
                                     Kind::flag,   Kind::moveToTab, Kind::notify, Kind::dontNotify};

// Case names in the order of the variant's alternatives.
constexpr std::array<std::string_view, 7> kCaseNames{"moveTo", "archive",   "trash", "markRead",
                                                     "flag",   "moveToTab", "notify"};

}  // namespace

// fromRawValue() compares against these strings, so each has to stay distinct.
std::string_view RuleAction::Kind::rawValue() const {
    switch (value_) {
        case moveTo:
            return "moveTo";
        case archive:
            return "archive";
        case trash:
            return "trash";
        case markRead:
            return "markRead";
        case flag:
            return "flag";
        case moveToTab:
            return "moveToTab";
        case notify:
            return "notify";
        case dontNotify:
            return "dontNotify";
    }
    // Reached only if value_ holds none of the enumerators. The switch has no default, which lets
    // compilers warn when a new kind is left out.
    return "moveTo";
}

std::optional<RuleAction::Kind> RuleAction::Kind::fromRawValue(std::string_view text) {
    // The match is exact, case included. A kind absent from kKinds would not be found, even if
    // rawValue() has a name for it.
    for (const Kind kind : kKinds)
        if (kind.rawValue() == text) return kind;
    return std::nullopt;
}

// The span points into a constant with static lifetime, so callers may keep it.
std::span<const RuleAction::Kind> RuleAction::Kind::allCases() { return kKinds; }

std::string_view RuleAction::Kind::title() const {
    switch (value_) {
        case moveTo:
            return "Move to Folder";
        case archive:
            return "Archive";
        case trash:
            return "Move to Trash";
        case markRead:
            return "Mark as Read";
        case flag:
            return "Star";
        case moveToTab:
            return "Move to Tab";
        case notify:
            return "Notify";
        case dontNotify:
            return "Don\u2019t Notify";
    }
    return "Move to Folder";
}

RuleAction::Kind RuleAction::kind() const {
    // Has to come before the table lookup: Notify has index 6, which would give Kind::notify even
    // when the flag is off.
    if (const auto* notify = std::get_if<Notify>(&value)) return notify->on ? Kind::notify : Kind::dontNotify;
    return kKinds[value.index()];
}

// Moving to a tab does not count as moving the message.
bool RuleAction::movesMessage() const {
    return std::holds_alternative<MoveTo>(value) || std::holds_alternative<Archive>(value) ||
           std::holds_alternative<Trash>(value);
}

void JsonCodec<RuleAction>::write(const JsonWriter& out, const RuleAction& value) {
    JsonObjectWriter payload = out.oneOf(kCaseNames[value.value.index()]);
    // Three alternatives carry data; for the other four the payload object stays empty.
    if (const auto* move = std::get_if<RuleAction::MoveTo>(&value.value))
        payload.set("folder", move->folder);
    else if (const auto* tab = std::get_if<RuleAction::MoveToTab>(&value.value))
        payload.set("_0", tab->tab);
    else if (const auto* notify = std::get_if<RuleAction::Notify>(&value.value))
        payload.set("_0", notify->on);
}

JsonResult<RuleAction> JsonCodec<RuleAction>::read(const JsonReader& in) {
    // The names are passed in table order, so found->index equals the index of the variant's
    // alternative and the cases below can rely on it.
    auto found = in.oneOf({kCaseNames[0], kCaseNames[1], kCaseNames[2], kCaseNames[3], kCaseNames[4],
                           kCaseNames[5], kCaseNames[6]});
    if (!found) return std::unexpected(std::move(found.error()));
    JsonObjectReader& payload = found->payload;
    switch (found->index) {
        case 0: {
            RuleAction::MoveTo move;
            payload.required("folder", move.folder);
            return payload.result(RuleAction{std::move(move)});
        }
        case 1:
            return RuleAction::archive();
        case 2:
            return RuleAction::trash();
        case 3:
            return RuleAction::markRead();
        case 4:
            return RuleAction::flag();
        case 5: {
            auto tab = payload.required<TabTarget>("_0");
            if (!tab) return std::unexpected(std::move(tab.error()));
            return RuleAction::moveToTab(*tab);
        }
        // Index 6, notify, the last of the seven names. A further alternative needs its own case
        // above, or it would be read as a notify action.
        default: {
            auto on = payload.required<bool>("_0");
            if (!on) return std::unexpected(std::move(on.error()));
            return RuleAction::notify(*on);
        }
    }
}

}  // namespace corvane

std::size_t std::hash<corvane::RuleAction>::operator()(const corvane::RuleAction& value) const noexcept {
    using corvane::RuleAction;
    // Starting from the index keeps actions without data apart: archive starts at 1, trash at 2.
    // Where there is a payload, it is mixed in as well, so moves to different folders differ too.
    std::size_t seed = value.value.index();
    if (const auto* move = std::get_if<RuleAction::MoveTo>(&value.value))
        corvane::hashCombine(seed, std::hash<std::string>{}(move->folder));
    else if (const auto* tab = std::get_if<RuleAction::MoveToTab>(&value.value))
        corvane::hashCombine(seed, std::hash<corvane::TabTarget>{}(tab->tab));
    else if (const auto* notify = std::get_if<RuleAction::Notify>(&value.value))
        corvane::hashCombine(seed, std::hash<bool>{}(notify->on));
    return seed;
}
