#pragma once
// A profile: a named group of accounts (an account may be in several) with its own notification
// settings: a switch, a one-off quiet time and daily quiet hours.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "Organize/QuietHours.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

class DroppedEntries;

struct MailProfile {
    // The tile symbols the profile editor offers.
    static const std::array<std::string_view, 24> symbolChoices;

    Uuid id;
    std::string name;                   // as typed
    std::optional<std::string> symbol;  // absent: the tile shows the initials
    std::int64_t colorIndex = 0;        // into the app's profile colours
    std::vector<Uuid> accountIDs;
    bool notificationsEnabled = true;
    std::optional<Date> quietUntil;
    bool includeInAll = true;
    std::optional<QuietHours> quietHours;

    // The trimmed name, or "Untitled".
    std::string displayName() const;
    // The upper-cased first characters of the first two words that begin with a letter or a
    // number (words split at spaces, hyphens and underscores); without such a word, the name's
    // first character.
    std::string initials() const;
    // Notifications off, a quiet-until later than `at`, or quiet hours that contain `at`.
    bool isQuiet(Date at, const icu::Calendar& calendar) const;
    // "Off"; "On"; or "Quiet until 07:30 · Quiet 22:00–07:00, weekends" and its parts.
    std::string notificationStatus(Date at, const icu::Calendar& calendar) const;

    // Reads one stored profile: "id" is required, every other key falls back to its default when
    // missing or unreadable; account ids that cannot be read are dropped one by one.
    static JsonResult<MailProfile> read(const JsonReader& in, DroppedEntries& dropped);

    friend bool operator==(const MailProfile&, const MailProfile&) = default;
};

// Keys "id", "name", "symbol", "colorIndex", "accountIDs", "notificationsEnabled", "quietUntil",
// "includeInAll", "quietHours"; the optional ones left out when absent. Read as MailProfile::read.
template <>
struct JsonCodec<MailProfile> {
    static void write(const JsonWriter& out, const MailProfile& value);
    static JsonResult<MailProfile> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::MailProfile> {
    std::size_t operator()(const corvane::MailProfile& value) const noexcept;
};
