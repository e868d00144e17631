/*
 * Tells the two cases of a tab target apart, stores them as JSON and hashes them. Each accessor
 * probes the variant for its own case, so when one is empty the other holds the value. In JSON the
 * case is the key and its content sits under "_0".
 */
#include "Organize/TabTarget.h"

#include "Support/HashCombine.h"

namespace corvane {

std::optional<InboxTab> TabTarget::builtInTab() const {
    if (const auto* builtIn = std::get_if<BuiltIn>(&value)) return builtIn->tab;
    return std::nullopt;
}

std::optional<Uuid> TabTarget::customID() const {
    if (const auto* custom = std::get_if<Custom>(&value)) return custom->id;
    return std::nullopt;
}

void JsonCodec<TabTarget>::write(const JsonWriter& out, const TabTarget& value) {
    if (const auto* builtIn = std::get_if<TabTarget::BuiltIn>(&value.value))
        out.oneOf("builtIn").set("_0", builtIn->tab);
    else
        out.oneOf("custom").set("_0", std::get<TabTarget::Custom>(value.value).id);
}

JsonResult<TabTarget> JsonCodec<TabTarget>::read(const JsonReader& in) {
    auto found = in.oneOf({"builtIn", "custom"});
    if (!found) return std::unexpected(std::move(found.error()));
    // The index is the position in the list given to oneOf: 0 is "builtIn", 1 is "custom".
    // Reordering that list means changing this test.
    if (found->index == 0) {
        auto tab = found->payload.required<InboxTab>("_0");
        if (!tab) return std::unexpected(std::move(tab.error()));
        return TabTarget::builtIn(*tab);
    }
    auto id = found->payload.required<Uuid>("_0");
    if (!id) return std::unexpected(std::move(id.error()));
    return TabTarget::custom(*id);
}

}  // namespace corvane

std::size_t std::hash<corvane::TabTarget>::operator()(const corvane::TabTarget& value) const noexcept {
    std::size_t seed = value.value.index();
    // An empty built-in tab means the custom case, so customID() has a value to dereference in the
    // else branch.
    if (const auto tab = value.builtInTab())
        corvane::hashCombine(seed, std::hash<corvane::InboxTab>{}(*tab));
    else
        corvane::hashCombine(seed, std::hash<corvane::Uuid>{}(*value.customID()));
    return seed;
}
