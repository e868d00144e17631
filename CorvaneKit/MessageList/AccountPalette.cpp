#include "MessageList/AccountPalette.h"

#include <algorithm>

namespace corvane::AccountPalette {

const AccountInk& ink(std::int64_t slot) {
    const std::int64_t slots = static_cast<std::int64_t>(count);
    const std::int64_t remainder = ((slot % slots) + slots) % slots;
    return inks[static_cast<std::size_t>(remainder)];
}

std::size_t index(const Uuid& account, const std::vector<Uuid>& accounts) {
    const auto found = std::find(accounts.begin(), accounts.end(), account);
    if (found == accounts.end()) return 0;
    return static_cast<std::size_t>(found - accounts.begin()) % count;
}

}  // namespace corvane::AccountPalette
