#pragma once
// One account's snoozed messages, keyed by normalised (trimmed, lower-cased) Message-ID.
#include <map>
#include <string>

#include "Accounts/SnoozeEntry.h"

namespace corvane {

struct SnoozeBook {
    std::map<std::string, SnoozeEntry> entries;

    friend bool operator==(const SnoozeBook&, const SnoozeBook&) = default;
};

}  // namespace corvane
