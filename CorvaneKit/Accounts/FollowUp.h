#pragma once
// One follow-up reminder: a sent message, whom it went to, when the reminder falls due and
// whether a check has reported it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct FollowUp {
    std::string messageID{};  // of the sent message; its book key once added through FollowUpBook::add
    Uuid accountID{};         // the account it was sent from
    std::string subject{};
    std::vector<std::string> recipients{};  // plain addresses: To, then Cc, then Bcc
    Date sent{};
    Date due{};
    bool notified = false;  // a check has reported it as due

    friend bool operator==(const FollowUp&, const FollowUp&) = default;
};

// An object with all seven keys, each required when reading.
template <>
struct JsonCodec<FollowUp> {
    static void write(const JsonWriter& out, const FollowUp& value);
    static JsonResult<FollowUp> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::FollowUp> {
    std::size_t operator()(const corvane::FollowUp& value) const noexcept;
};
