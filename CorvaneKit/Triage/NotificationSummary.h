#pragma once
// Several held new messages announced as one grouped notification.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Uuid.h"
#include "Triage/NotificationCandidate.h"

namespace corvane {

struct NotificationSummary {
    int total = 0;                              // messages summarised
    std::map<Uuid, int> perAccount;             // how many of them each account holds
    std::vector<NotificationCandidate> sample;  // a few of them, newest first

    // "1 new message", "4 new messages", "7 new messages in 3 accounts".
    std::string headline() const;
    // The sound of the newest sample candidate; absent (silent) when it has none.
    std::optional<std::string> sound() const;
    // line(sender, subject) of each sample candidate, joined with line feeds.
    std::string sampleLines() const;
    // "Sender: subject", the subject on one line and with one-time codes hidden.
    static std::string line(std::string_view sender, std::string_view subject);

    friend bool operator==(const NotificationSummary&, const NotificationSummary&) = default;
};

}  // namespace corvane
