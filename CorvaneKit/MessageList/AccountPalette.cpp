/*
 * Turns a saved colour or a position in the account list into an index below the palette size,
 * which keeps the ink lookup in range.
 */
#include "MessageList/AccountPalette.h"

#include <algorithm>

#include "Accounts/MailAccount.h"

namespace corvane::AccountPalette {

std::size_t slot(std::int64_t colorIndex) {
    const std::int64_t slots = static_cast<std::int64_t>(count);
    // The remainder takes the sign of the dividend, hence the second step: -25 gives -1, then 23,
    // while 48 gives 0, then 24, then 0 again.
    return static_cast<std::size_t>(((colorIndex % slots) + slots) % slots);
}

const AccountInk& ink(std::int64_t colorIndex) { return inks[slot(colorIndex)]; }

std::size_t index(const Uuid& account, const std::vector<Uuid>& accounts) {
    const auto found = std::find(accounts.begin(), accounts.end(), account);
    if (found == accounts.end()) return 0;
    return static_cast<std::size_t>(found - accounts.begin()) % count;
}

std::size_t slot(const Uuid& account, std::span<const MailAccount> accounts) {
    const auto found = std::find_if(accounts.begin(), accounts.end(),
                                    [&account](const MailAccount& each) { return each.id == account; });
    if (found == accounts.end()) return 0;
    // Presence is tested, not value, so a saved 0 stays slot 0 at any position.
    if (found->colorIndex) return slot(*found->colorIndex);
    return static_cast<std::size_t>(found - accounts.begin()) % count;
}

}  // namespace corvane::AccountPalette
