#pragma once
// The flags of some messages of a mailbox, with the UIDVALIDITY of the selection they were read
// in: UIDs only name the same messages while it is unchanged.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace corvane {

struct MailboxFlags {
    std::uint32_t uidValidity = 0;                            // as SELECT reported it, 0 when none
    std::map<std::uint32_t, std::vector<std::string>> flags;  // by UID; UIDs without an answer are missing

    friend bool operator==(const MailboxFlags&, const MailboxFlags&) = default;
};

}  // namespace corvane
