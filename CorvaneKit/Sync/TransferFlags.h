#pragma once
// The flags a message carried over from another mailbox is appended with.
#include <string>
#include <vector>

namespace corvane::TransferFlags {

// The valid IMAP flags, in order, without \Recent and \Deleted (any letter case): the server sets
// \Recent itself, and a copy must not arrive already marked for removal.
std::vector<std::string> forAppend(const std::vector<std::string>& flags);

}  // namespace corvane::TransferFlags
