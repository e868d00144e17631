#pragma once
// One new message that the notification policy let through, on its way to the coalescer.
#include <cstdint>
#include <optional>
#include <string>

#include "Accounts/MessageSummary.h"
#include "Support/Uuid.h"

namespace corvane {

struct NotificationCandidate {
    // Ordered: a code outranks a VIP, a VIP an ordinary message.
    enum class Priority : std::uint8_t { normal, vip, code };

    Uuid accountID;
    std::string mailbox;     // the path the message arrived in
    MessageSummary message;  // its date, senders and subject are what is read
    Priority priority = Priority::normal;
    std::optional<std::string> sound;  // the policy's sound; absent posts silently

    friend bool operator==(const NotificationCandidate&, const NotificationCandidate&) = default;
};

}  // namespace corvane
