#pragma once
// A dictionary of texts kept under one defaults key, stored as the data of a JSON object and held
// to a bound: the recorded invitation answers and the calendar events added for invitations. The
// store and the settings read and write it here, so both see one stored form.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class DefaultsDomain;

namespace BoundedDefaults {

// Entries a dictionary keeps at most.
inline constexpr std::size_t entryLimit = 500;

// The dictionary as stored; empty when absent or not a dictionary of texts.
std::map<std::string, std::string> entries(const DefaultsDomain& defaults, std::string_view defaultsKey);
// Sets (or with no value removes) one entry. Past the limit one other entry goes, the one whose
// key sorts first: the entry just stored always stays.
void setEntry(DefaultsDomain& defaults, const std::optional<std::string>& value, std::string_view entryKey,
              std::string_view defaultsKey);

}  // namespace BoundedDefaults
}  // namespace corvane
