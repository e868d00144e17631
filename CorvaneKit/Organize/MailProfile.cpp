#include "Organize/MailProfile.h"

#include <unicode/uchar.h>

#include <fmt/format.h>

#include "Organize/DroppedEntries.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"
#include "Support/WallCalendar.h"

namespace corvane {

// clang-format off
const std::array<std::string_view, 24> MailProfile::symbolChoices = {
    "briefcase",  "house",  "person",     "person.2",       "building.2", "graduationcap",
    "heart",      "star",   "leaf",       "airplane",       "cart",       "hammer",
    "paintbrush", "camera", "music.note", "gamecontroller", "book",       "globe",
    "bolt",       "flag",   "bell",       "lock",           "dollarsign.circle", "sparkles"};
// clang-format on

namespace {

bool beginsWithLetterOrNumber(std::string_view word) {
    std::size_t pos = 0;
    const auto first = static_cast<UChar32>(text::nextScalar(word, pos));
    return (U_GET_GC_MASK(first) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// The key's value when present and readable; otherwise `fallback` stays.
template <class T>
void readOr(const JsonReader& in, std::string_view key, T& out) {
    const std::optional<JsonReader> member = in.member(key);
    if (!member || member->isNull()) return;
    if (auto value = member->read<T>()) out = std::move(*value);
}

}  // namespace

std::string MailProfile::displayName() const {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(name);
    return trimmed.empty() ? std::string("Untitled") : std::string(trimmed);
}

std::string MailProfile::initials() const {
    const std::string source = displayName();
    std::vector<std::string_view> words;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= source.size(); ++i) {
        if (i < source.size() && source[i] != ' ' && source[i] != '-' && source[i] != '_') continue;
        if (i > begin) words.push_back(std::string_view(source).substr(begin, i - begin));
        begin = i + 1;
    }
    std::string result;
    std::size_t taken = 0;
    for (const std::string_view word : words) {
        if (taken == 2) break;
        if (!beginsWithLetterOrNumber(word)) continue;
        result += text::uppercased(text::characterPrefix(word, 1));
        ++taken;
    }
    if (taken == 0) result = text::uppercased(text::characterPrefix(source, 1));
    return result;
}

bool MailProfile::isQuiet(Date at, const icu::Calendar& calendar) const {
    if (!notificationsEnabled) return true;
    if (quietUntil && *quietUntil > at) return true;
    return quietHours && quietHours->contains(at, calendar);
}

std::string MailProfile::notificationStatus(Date at, const icu::Calendar& calendar) const {
    if (!notificationsEnabled) return "Off";
    std::vector<std::string> parts;
    if (quietUntil && *quietUntil > at) {
        const auto [hour, minute] = WallCalendar(calendar).hourMinute(*quietUntil);
        parts.push_back(fmt::format("Quiet until {:02d}:{:02d}", hour, minute));
    }
    if (quietHours) parts.push_back("Quiet " + quietHours->summary());
    if (parts.empty()) return "On";
    std::string caption = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) caption += " \u00b7 " + parts[i];
    return caption;
}

JsonResult<MailProfile> MailProfile::read(const JsonReader& in, DroppedEntries& dropped) {
    JsonObjectReader object(in);
    MailProfile profile;
    profile.name = "Profile";
    object.required("id", profile.id);
    if (!object.ok()) return std::unexpected(*object.firstError());
    readOr(in, "name", profile.name);
    readOr(in, "symbol", profile.symbol);
    readOr(in, "colorIndex", profile.colorIndex);
    if (const auto accounts = in.member("accountIDs"); accounts && !accounts->isNull())
        profile.accountIDs = dropped.array<Uuid>(*accounts);
    readOr(in, "notificationsEnabled", profile.notificationsEnabled);
    readOr(in, "quietUntil", profile.quietUntil);
    readOr(in, "includeInAll", profile.includeInAll);
    readOr(in, "quietHours", profile.quietHours);
    return profile;
}

void JsonCodec<MailProfile>::write(const JsonWriter& out, const MailProfile& value) {
    out.object()
        .set("id", value.id)
        .set("name", value.name)
        .set("symbol", value.symbol)
        .set("colorIndex", value.colorIndex)
        .set("accountIDs", value.accountIDs)
        .set("notificationsEnabled", value.notificationsEnabled)
        .set("quietUntil", value.quietUntil)
        .set("includeInAll", value.includeInAll)
        .set("quietHours", value.quietHours);
}

JsonResult<MailProfile> JsonCodec<MailProfile>::read(const JsonReader& in) {
    DroppedEntries dropped("MailProfile");
    return MailProfile::read(in, dropped);
}

}  // namespace corvane

std::size_t std::hash<corvane::MailProfile>::operator()(const corvane::MailProfile& value) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(value.id);
    corvane::hashCombine(seed, std::hash<std::string>{}(value.name));
    corvane::hashCombine(seed, std::hash<std::optional<std::string>>{}(value.symbol));
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(value.colorIndex));
    for (const corvane::Uuid& account : value.accountIDs)
        corvane::hashCombine(seed, std::hash<corvane::Uuid>{}(account));
    corvane::hashCombine(seed, std::hash<bool>{}(value.notificationsEnabled));
    if (value.quietUntil)
        corvane::hashCombine(seed, std::hash<std::int64_t>{}(value.quietUntil->time_since_epoch().count()));
    corvane::hashCombine(seed, std::hash<bool>{}(value.includeInAll));
    corvane::hashCombine(seed, std::hash<std::optional<corvane::QuietHours>>{}(value.quietHours));
    return seed;
}
