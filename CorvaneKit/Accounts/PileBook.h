#pragma once
// Both piles' entries in one map keyed by Message-ID, so a message is in at most one pile.
#include <map>
#include <string>

#include "Accounts/PileEntry.h"

namespace corvane {

struct PileBook {
    std::map<std::string, PileEntry> entries;

    friend bool operator==(const PileBook&, const PileBook&) = default;
};

}  // namespace corvane
