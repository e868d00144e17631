#pragma once
// The follow-up reminders, keyed by Message-ID.
#include <map>
#include <string>

#include "Accounts/FollowUp.h"

namespace corvane {

struct FollowUpBook {
    std::map<std::string, FollowUp> items;

    friend bool operator==(const FollowUpBook&, const FollowUpBook&) = default;
};

}  // namespace corvane
