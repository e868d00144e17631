#pragma once
// The slot (0 to 23) of an account in the 24-colour account palette.
#include <cstddef>
#include <vector>

#include "Accounts/MailAccount.h"

namespace corvane {

// The account's own colorIndex modulo 24 (a negative remainder wrapped: -1 is 23); without one,
// its first position among `accounts` (matched by id) modulo 24, or 0 when it is not there.
std::size_t accountColorSlot(const MailAccount& account, const std::vector<MailAccount>& accounts);

}  // namespace corvane
