#pragma once
// What the app gives desktop search for one Inbox message. Subjects are redacted: the records
// leave the mail view.
#include <optional>
#include <string>

#include "Support/Date.h"

namespace corvane {

struct InboxCandidate;

struct SpotlightRecord {
    std::string identifier;  // the message link's text; unique per message
    std::string domain;      // the account id, upper case
    std::string title;       // the subject trimmed and redacted, or "(no subject)"
    std::string sender;      // first From: its display name, else its address, else "(no sender)"
    std::optional<std::string> senderEmail;
    Date date{};

    explicit SpotlightRecord(const InboxCandidate& candidate);
    SpotlightRecord(std::string identifier, std::string domain, std::string title, std::string sender,
                    std::optional<std::string> senderEmail, Date date);

    friend bool operator==(const SpotlightRecord&, const SpotlightRecord&) = default;
};

}  // namespace corvane
