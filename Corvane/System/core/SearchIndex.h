#pragma once
// Where the desktop-search records go: the feed hands over what changed, the index keeps it for
// the desktop's search to ask. Calls return at once.
#include <string>
#include <vector>

#include "Surfaces/SpotlightRecord.h"

namespace corvane {

class SearchIndex {
public:
    virtual ~SearchIndex() = default;
    // Adds the records, replacing any with the same identifier.
    virtual void index(std::vector<SpotlightRecord> records) = 0;
    virtual void remove(const std::vector<std::string>& identifiers) = 0;
    virtual void removeAll() = 0;
};

}  // namespace corvane
