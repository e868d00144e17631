#pragma once
// One entry of the move-to-folder palette: a mailbox of one account with the names it is shown
// and searched by.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Accounts/SpecialUse.h"
#include "MessageList/MailboxKey.h"

namespace corvane {

struct FolderChoice {
    MailboxKey key;
    std::string name;      // "Inbox" for the inbox, else the last decoded path component
    std::string fullPath;  // the decoded path components joined with "/"
    std::string accountLabel;
    std::optional<SpecialUse> specialUse;
    bool isRecent = false;  // stands in the recent section

    std::string id() const { return key.storageID(); }

    friend bool operator==(const FolderChoice&, const FolderChoice&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::FolderChoice> {
    std::size_t operator()(const corvane::FolderChoice& value) const noexcept;
};
