#include "Triage/AccountColorSlot.h"

#include <algorithm>
#include <cstdint>

#include "MessageList/AccountPalette.h"

namespace corvane {

std::size_t accountColorSlot(const MailAccount& account, const std::vector<MailAccount>& accounts) {
    constexpr auto slots = static_cast<std::int64_t>(AccountPalette::count);
    if (account.colorIndex) return static_cast<std::size_t>(((*account.colorIndex % slots) + slots) % slots);
    const auto found = std::find_if(accounts.begin(), accounts.end(),
                                    [&account](const MailAccount& each) { return each.id == account.id; });
    if (found == accounts.end()) return 0;
    return static_cast<std::size_t>(found - accounts.begin()) % AccountPalette::count;
}

}  // namespace corvane
