#pragma once
// One action of a rule, with the kinds the rule editor offers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "Organize/TabTarget.h"
#include "Support/Json.h"

namespace corvane {

struct RuleAction {
    // The folder is the mailbox path as the server stores it (modified UTF-7).
    struct MoveTo {
        std::string folder;
        friend bool operator==(const MoveTo&, const MoveTo&) = default;
    };
    struct Archive {
        friend bool operator==(const Archive&, const Archive&) = default;
    };
    struct Trash {
        friend bool operator==(const Trash&, const Trash&) = default;
    };
    struct MarkRead {
        friend bool operator==(const MarkRead&, const MarkRead&) = default;
    };
    struct Flag {
        friend bool operator==(const Flag&, const Flag&) = default;
    };
    struct MoveToTab {
        TabTarget tab;
        friend bool operator==(const MoveToTab&, const MoveToTab&) = default;
    };
    // True allows the banner, false silences it.
    struct Notify {
        bool on = true;
        friend bool operator==(const Notify&, const Notify&) = default;
    };
    using Value = std::variant<MoveTo, Archive, Trash, MarkRead, Flag, MoveToTab, Notify>;

    // The choices of the rule editor: the cases, with notify split in two.
    class Kind {
    public:
        enum Value : std::uint8_t { moveTo, archive, trash, markRead, flag, moveToTab, notify, dontNotify };

        constexpr Kind(Value value) : value_(value) {}       // NOLINT: implicit like an enum case
        constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

        std::string_view rawValue() const;
        static std::optional<Kind> fromRawValue(std::string_view text);
        static std::span<const Kind> allCases();
        // "Move to Folder", "Archive", "Move to Trash", "Mark as Read", "Star", "Move to Tab",
        // "Notify", "Don’t Notify".
        std::string_view title() const;

    private:
        Value value_;
    };

    Value value;

    static RuleAction moveTo(std::string folder) { return {MoveTo{std::move(folder)}}; }
    static RuleAction archive() { return {Archive{}}; }
    static RuleAction trash() { return {Trash{}}; }
    static RuleAction markRead() { return {MarkRead{}}; }
    static RuleAction flag() { return {Flag{}}; }
    static RuleAction moveToTab(const TabTarget& tab) { return {MoveToTab{tab}}; }
    static RuleAction notify(bool on) { return {Notify{on}}; }

    Kind kind() const;
    // moveTo, archive and trash.
    bool movesMessage() const;

    friend bool operator==(const RuleAction&, const RuleAction&) = default;
};

// One key, the case name, holding the payload: {"moveTo": {"folder": ...}}, {"moveToTab": {"_0":
// tab}}, {"notify": {"_0": true}}, {"archive": {}}. Reading looks only at the case names; none or
// several fail with "Invalid number of keys found, expected one.".
template <>
struct JsonCodec<RuleAction> {
    static void write(const JsonWriter& out, const RuleAction& value);
    static JsonResult<RuleAction> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::RuleAction> {
    std::size_t operator()(const corvane::RuleAction& value) const noexcept;
};
