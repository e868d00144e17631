#pragma once
// The app lock's state: turns what the app observes (launch, sleep, screen lock, activity, idle
// ticks, a successful unlock, a request to lock, new settings) into locked or unlocked. A plain
// value advanced only by its owner, on the app's main thread; the current time is passed in.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "Codes/AppLockSettings.h"
#include "Support/Date.h"

namespace corvane {

struct AppLockMachine {
    class Event {
    public:
        enum class Kind : std::uint8_t {
            launched,
            systemWillSleep,
            screenLocked,
            activity,
            tick,
            unlocked,
            lockNow,
            settingsChanged,
        };
        constexpr Event(Kind kind) : kind_(kind) {}  // NOLINT: implicit like an enum case
        static Event settingsChanged(AppLockSettings settings) {
            Event event(Kind::settingsChanged);
            event.settings_ = settings;
            return event;
        }
        Kind kind() const { return kind_; }
        // The new settings of a settingsChanged event.
        const std::optional<AppLockSettings>& settings() const { return settings_; }

        friend bool operator==(const Event&, const Event&) = default;

    private:
        Kind kind_;
        std::optional<AppLockSettings> settings_;
    };

    AppLockSettings settings;
    bool isLocked = false;
    Date lastActivity;

    // Unlocked, the last activity now.
    AppLockMachine(AppLockSettings settings, Date now) : settings(settings), lastActivity(now) {}

    // Applies the event; true when it locked or unlocked the app. New settings never unlock a
    // locked app, not even with the lock switched off: only a real unlock opens it, so nothing
    // that can change the settings while locked can open the app without authentication.
    bool handle(const Event& event, Date now);

    // When a tick will lock the app: the last activity plus the idle timeout, while the lock is
    // on, the app unlocked and the timeout not never.
    std::optional<Date> nextIdleDeadline() const;

    friend bool operator==(const AppLockMachine&, const AppLockMachine&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::AppLockMachine::Event> {
    std::size_t operator()(const corvane::AppLockMachine::Event& event) const noexcept;
};

template <>
struct std::hash<corvane::AppLockMachine> {
    std::size_t operator()(const corvane::AppLockMachine& machine) const noexcept;
};
