/*
 * Reads and rewrites a whole dictionary stored as JSON bytes under one defaults key. setEntry
 * loads all entries, changes one, trims at most one and writes everything back, with nothing held
 * between the steps, so two overlapping calls on the same key can lose a change.
 */
#include "MailStore/core/BoundedDefaults.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/DefaultsDomain.h"

namespace corvane::BoundedDefaults {

std::map<std::string, std::string> entries(const DefaultsDomain& defaults, std::string_view defaultsKey) {
    std::map<std::string, std::string> found;
    const auto data = defaults.data(defaultsKey);
    if (!data) return found;
    const std::string text(reinterpret_cast<const char*>(data->data()), data->size());
    // Parsing without exceptions gives a discarded value for broken text, which is not an object
    // and so reads as empty.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return found;
    for (const auto& [key, value] : json.items()) {
        // A single value that is not a text makes the whole dictionary count as empty, including
        // entries already collected.
        if (!value.is_string()) return {};
        found.emplace(key, value.get<std::string>());
    }
    return found;
}

void setEntry(DefaultsDomain& defaults, const std::optional<std::string>& value, std::string_view entryKey,
              std::string_view defaultsKey) {
    auto stored = entries(defaults, defaultsKey);
    const std::string key(entryKey);
    if (value)
        stored[key] = *value;
    else
        stored.erase(key);
    if (stored.size() > entryLimit) {
        // The stored form has no age; the lowest-sorting key other than the one just stored goes.
        auto victim = stored.begin();
        // With 500 entries and a new key the size is 501, and one goes. If the new key sorts
        // first, the second entry goes instead; one always exists, since the size is above the
        // limit.
        if (victim->first == key) ++victim;
        stored.erase(victim);
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : stored) json[k] = v;
    const std::string text = json.dump();
    std::vector<std::byte> bytes(text.size());
    std::transform(text.begin(), text.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    (void)defaults.set(defaultsKey, bytes);
}

}  // namespace corvane::BoundedDefaults
