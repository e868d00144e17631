#include "Organize/CustomTab.h"

#include <array>

#include "Support/HashCombine.h"

namespace corvane {

namespace {
constexpr std::array<std::string_view, 18> kSymbols{
    "tag",           "doc.text",
    "person.2",      "briefcase",
    "cart",          "creditcard",
    "airplane",      "house",
    "heart",         "star",
    "bell",          "newspaper",
    "hammer",        "chevron.left.forwardslash.chevron.right",
    "graduationcap", "building.2",
    "gift",          "calendar"};
}  // namespace

std::span<const std::string_view> CustomTab::symbolChoices() { return kSymbols; }

void JsonCodec<CustomTab>::write(const JsonWriter& out, const CustomTab& value) {
    out.object()
        .set("id", value.id)
        .set("name", value.name)
        .set("symbol", value.symbol)
        .set("conditions", value.conditions);
}

JsonResult<CustomTab> JsonCodec<CustomTab>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    CustomTab tab;
    o.required("id", tab.id)
        .required("name", tab.name)
        .required("symbol", tab.symbol)
        .required("conditions", tab.conditions);
    return o.result(std::move(tab));
}

}  // namespace corvane

std::size_t std::hash<corvane::CustomTab>::operator()(const corvane::CustomTab& value) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(value.id);
    corvane::hashCombine(seed, std::hash<std::string>{}(value.name));
    corvane::hashCombine(seed, std::hash<std::string>{}(value.symbol));
    corvane::hashCombine(seed, std::hash<corvane::ConditionSet>{}(value.conditions));
    return seed;
}
