#pragma once
// An inbox tab the user defined: a name, a symbol and the conditions of the messages it takes.
// The organiser keeps the list (in its layout file) in the user's order.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "Organize/ConditionSet.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct CustomTab {
    Uuid id;
    std::string name;    // shown on the tab pill
    std::string symbol;  // the system symbol shown beside the name
    ConditionSet conditions;

    CustomTab() = default;
    CustomTab(Uuid id, std::string name, std::string symbol, ConditionSet conditions)
        : id(id), name(std::move(name)), symbol(std::move(symbol)), conditions(std::move(conditions)) {}

    // The 18 symbols the tab editor offers, in its order.
    static std::span<const std::string_view> symbolChoices();

    friend bool operator==(const CustomTab&, const CustomTab&) = default;
};

// {"conditions": set, "id": UUID, "name": text, "symbol": text}, all required; a failing
// condition fails the tab.
template <>
struct JsonCodec<CustomTab> {
    static void write(const JsonWriter& out, const CustomTab& value);
    static JsonResult<CustomTab> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::CustomTab> {
    std::size_t operator()(const corvane::CustomTab& value) const noexcept;
};
