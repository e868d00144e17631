#pragma once
// One follow-up reminder: when it falls due and whether it has been posted.
#include "Support/Date.h"

namespace corvane {

struct FollowUp {
    Date due{};
    bool notified = false;  // a check has reported it as due

    friend bool operator==(const FollowUp&, const FollowUp&) = default;
};

}  // namespace corvane
