#pragma once
// One account the user has to act on, with the status that says why.
#include "Accounts/MailAccount.h"
#include "MailStore/core/SidebarAccountStatus.h"

namespace corvane {

struct AccountAttention {
    MailAccount account;
    SidebarAccountStatus status;
};

}  // namespace corvane
