#pragma once
// The flags the person set or cleared here lately, per mailbox and UID. A server read that began
// before one of them may not hold it yet (its store can follow the read on the same connection):
// laid over what that read brought, they keep the change on screen and in the library, where the
// read alone would take it back while the server keeps it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Accounts/MailboxRef.h"
#include "Accounts/MessageSummary.h"
#include "Support/Date.h"

namespace corvane {

class LocalFlagEdits {
public:
    // `flag` set (`on`) or cleared at `at` on these messages of `mailbox`.
    void note(const MailboxRef& mailbox, const std::vector<std::uint32_t>& uids, const std::string& flag,
              bool on, Date at);
    // The edits made since `asked`, when the read of `mailbox` began, laid over what it brought.
    void layOver(const MailboxRef& mailbox, Date asked, std::vector<MessageSummary>& read) const;
    void layOver(const MailboxRef& mailbox, Date asked,
                 std::map<std::uint32_t, std::vector<std::string>>& read) const;
    // True when `flag` was set or cleared on a message of `mailbox` since `asked`.
    bool changedSince(const MailboxRef& mailbox, Date asked, const std::string& flag) const;

private:
    // One change of many messages (a whole mailbox marked read) is one entry.
    struct Edit {
        MailboxRef mailbox;
        std::vector<std::uint32_t> uids;  // ascending
        std::string flag;
        bool on = false;
        Date at;
    };

    std::vector<Edit> edits_;  // oldest first
};

}  // namespace corvane
