#pragma once
// A profile as the navigation providers hand it out.
#include <optional>
#include <string>
#include <vector>

#include "Support/Uuid.h"

namespace corvane {

struct SearchProfile {
    std::string id;    // the profile's UUID in text form
    std::string name;  // trimmed; "Untitled" when that leaves nothing
    std::vector<Uuid> accountIDs;
    std::optional<std::string> symbol;

    friend bool operator==(const SearchProfile&, const SearchProfile&) = default;
};

}  // namespace corvane
