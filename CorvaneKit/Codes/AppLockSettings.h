#pragma once
// The user's app-lock choices, stored as JSON under the defaults key "security.appLock.v1".
// A missing key takes its default; a mistyped value or an unknown idle timeout fails the whole
// record, and the caller then falls back to the default settings.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

struct AppLockSettings {
    static constexpr std::string_view defaultsKey = "security.appLock.v1";

    class IdleTimeout {
    public:
        // The raw values are seconds (0 for never) and are what the JSON holds.
        enum Value : std::int32_t {
            never = 0,
            oneMinute = 60,
            fiveMinutes = 300,
            fifteenMinutes = 900,
            oneHour = 3600
        };
        constexpr IdleTimeout(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
        constexpr operator Value() const { return value_; }    // NOLINT: switch and compare as the case
        std::int64_t rawValue() const { return value_; }
        static std::optional<IdleTimeout> fromRawValue(std::int64_t raw);
        static std::span<const IdleTimeout> allCases();
        std::optional<std::int64_t> seconds() const;  // none for never
        std::string_view title() const;

    private:
        Value value_;
    };

    bool isEnabled = false;
    bool lockOnLaunch = true;
    bool lockOnSleep = true;  // also when the screen locks
    IdleTimeout idleTimeout = IdleTimeout::fifteenMinutes;
    bool privateNotifications = false;
    bool hideFromScreenCaptureWhenLocked = true;

    // All six keys, in the order of the fields above.
    std::string encoded() const;
    static std::optional<AppLockSettings> decode(std::string_view json);

    friend bool operator==(const AppLockSettings&, const AppLockSettings&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::AppLockSettings> {
    std::size_t operator()(const corvane::AppLockSettings& value) const noexcept;
};
