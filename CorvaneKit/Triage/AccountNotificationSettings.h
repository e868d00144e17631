#pragma once
// One account's notification switch, sound and optional quiet hours. An account without an entry
// behaves as the default value: on, the default sound, no quiet hours.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Organize/QuietHours.h"
#include "Support/Json.h"
#include "Triage/NotificationSound.h"

namespace corvane {

struct AccountNotificationSettings {
    bool enabled = true;  // false silences every notification of the account
    std::string sound{NotificationSound::defaultSound};
    std::optional<QuietHours> quietHours = std::nullopt;

    friend bool operator==(const AccountNotificationSettings&, const AccountNotificationSettings&) = default;
};

// {"enabled", "sound", "quietHours"}: the first two always written, quietHours only when set. On
// reading a missing or null key takes its default; a key of the wrong type (or damaged quiet
// hours) fails the whole object.
template <>
struct JsonCodec<AccountNotificationSettings> {
    static void write(const JsonWriter& out, const AccountNotificationSettings& value);
    static JsonResult<AccountNotificationSettings> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::AccountNotificationSettings> {
    std::size_t operator()(const corvane::AccountNotificationSettings& value) const noexcept;
};
