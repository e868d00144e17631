#pragma once
// The inbox tab a conversation shows under: one of the built-in tabs or a custom tab by its id.
// Stored as the rules book's per-message tabs and inside a rule's move-to-tab action.
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

#include "Organize/InboxTab.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct TabTarget {
    struct BuiltIn {
        InboxTab tab = InboxTab::primary;
        friend bool operator==(const BuiltIn&, const BuiltIn&) = default;
    };
    struct Custom {
        Uuid id;
        friend bool operator==(const Custom&, const Custom&) = default;
    };
    using Value = std::variant<BuiltIn, Custom>;

    Value value;

    // The primary tab, as a default for containers.
    TabTarget() : value(BuiltIn{}) {}
    TabTarget(Value value) : value(std::move(value)) {}  // NOLINT: implicit from a case

    static TabTarget builtIn(InboxTab tab) { return {BuiltIn{tab}}; }
    static TabTarget custom(const Uuid& id) { return {Custom{id}}; }

    // The built-in tab, or nullopt for a custom one.
    std::optional<InboxTab> builtInTab() const;
    // The custom tab's id, or nullopt for a built-in one.
    std::optional<Uuid> customID() const;

    friend bool operator==(const TabTarget&, const TabTarget&) = default;
};

// {"builtIn": {"_0": raw value}} or {"custom": {"_0": UUID}}. Reading looks only at those two
// keys; neither or both fail with "Invalid number of keys found, expected one.".
template <>
struct JsonCodec<TabTarget> {
    static void write(const JsonWriter& out, const TabTarget& value);
    static JsonResult<TabTarget> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::TabTarget> {
    std::size_t operator()(const corvane::TabTarget& value) const noexcept;
};
