#include "Codes/AppLockSettings.h"

#include <nlohmann/json.hpp>

#include <array>

#include "Support/HashCombine.h"
#include "Support/Json.h"

namespace corvane {

namespace {
using Timeout = AppLockSettings::IdleTimeout;
constexpr std::array<Timeout, 5> kTimeouts{Timeout::never, Timeout::oneMinute, Timeout::fiveMinutes,
                                           Timeout::fifteenMinutes, Timeout::oneHour};

// Reads `key` into `out` when present and not null; false when its value has the wrong type.
bool readBool(const JsonReader& root, std::string_view key, bool& out) {
    const auto member = root.member(key);
    if (!member || member->isNull()) return true;
    const auto value = member->boolean();
    if (!value) return false;
    out = *value;
    return true;
}
}  // namespace

std::optional<Timeout> Timeout::fromRawValue(std::int64_t raw) {
    for (const Timeout timeout : kTimeouts)
        if (timeout.rawValue() == raw) return timeout;
    return std::nullopt;
}

std::span<const Timeout> Timeout::allCases() { return kTimeouts; }

std::optional<std::int64_t> Timeout::seconds() const {
    if (value_ == never) return std::nullopt;
    return rawValue();
}

std::string_view Timeout::title() const {
    switch (value_) {
        case never:
            return "Never";
        case oneMinute:
            return "After 1 minute";
        case fiveMinutes:
            return "After 5 minutes";
        case fifteenMinutes:
            return "After 15 minutes";
        case oneHour:
            return "After 1 hour";
    }
    return "Never";
}

std::string AppLockSettings::encoded() const {
    nlohmann::ordered_json json;
    json["isEnabled"] = isEnabled;
    json["lockOnLaunch"] = lockOnLaunch;
    json["lockOnSleep"] = lockOnSleep;
    json["idleTimeout"] = idleTimeout.rawValue();
    json["privateNotifications"] = privateNotifications;
    json["hideFromScreenCaptureWhenLocked"] = hideFromScreenCaptureWhenLocked;
    return json.dump();
}

std::optional<AppLockSettings> AppLockSettings::decode(std::string_view json) {
    const auto document = JsonDocument::parse(json);
    if (!document) return std::nullopt;
    const JsonReader root = document->reader();
    if (!JsonObjectReader(root).ok()) return std::nullopt;

    AppLockSettings settings;
    if (!readBool(root, "isEnabled", settings.isEnabled) ||
        !readBool(root, "lockOnLaunch", settings.lockOnLaunch) ||
        !readBool(root, "lockOnSleep", settings.lockOnSleep) ||
        !readBool(root, "privateNotifications", settings.privateNotifications) ||
        !readBool(root, "hideFromScreenCaptureWhenLocked", settings.hideFromScreenCaptureWhenLocked))
        return std::nullopt;
    if (const auto member = root.member("idleTimeout"); member && !member->isNull()) {
        const auto raw = member->integer();
        if (!raw) return std::nullopt;
        const auto timeout = Timeout::fromRawValue(*raw);
        if (!timeout) return std::nullopt;
        settings.idleTimeout = *timeout;
    }
    return settings;
}

}  // namespace corvane

std::size_t std::hash<corvane::AppLockSettings>::operator()(
    const corvane::AppLockSettings& value) const noexcept {
    using corvane::hashCombine;
    std::size_t seed = std::hash<bool>{}(value.isEnabled);
    hashCombine(seed, std::hash<bool>{}(value.lockOnLaunch));
    hashCombine(seed, std::hash<bool>{}(value.lockOnSleep));
    hashCombine(seed, std::hash<std::int64_t>{}(value.idleTimeout.rawValue()));
    hashCombine(seed, std::hash<bool>{}(value.privateNotifications));
    hashCombine(seed, std::hash<bool>{}(value.hideFromScreenCaptureWhenLocked));
    return seed;
}
