#pragma once
// One entry of an IMAP LIST response, as the server sent it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/ModifiedUTF7.h"

namespace corvane {

struct MailboxListing {
    // The name attributes exactly as sent, such as "\Noselect" or "\Sent".
    std::vector<std::string> attributes;
    // The hierarchy delimiter; absent when the server sent NIL.
    std::optional<std::string> delimiter;
    // The mailbox name as sent, still in modified UTF-7.
    std::string rawName;

    // The display name: rawName decoded from modified UTF-7.
    std::string name() const { return ModifiedUTF7::decode(rawName); }

    friend bool operator==(const MailboxListing&, const MailboxListing&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailboxListing> {
    std::size_t operator()(const corvane::MailboxListing& listing) const noexcept;
};
