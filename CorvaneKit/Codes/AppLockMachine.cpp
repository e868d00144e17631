#include "Codes/AppLockMachine.h"

#include <chrono>

#include "Support/HashCombine.h"

namespace corvane {

bool AppLockMachine::handle(const Event& event, Date now) {
    const bool wasLocked = isLocked;
    const bool enabled = settings.isEnabled;
    using Kind = Event::Kind;
    switch (event.kind()) {
        case Kind::settingsChanged:
            // Kept while locked, but the app stays locked until it is unlocked.
            if (event.settings()) settings = *event.settings();
            lastActivity = now;
            break;
        case Kind::launched:
            lastActivity = now;
            if (enabled && settings.lockOnLaunch) isLocked = true;
            break;
        case Kind::systemWillSleep:
        case Kind::screenLocked:
            if (enabled && settings.lockOnSleep) isLocked = true;
            break;
        case Kind::activity:
            if (!isLocked) lastActivity = now;
            break;
        case Kind::tick:
            if (const auto deadline = nextIdleDeadline(); deadline && now >= *deadline) isLocked = true;
            break;
        case Kind::unlocked:
            isLocked = false;
            lastActivity = now;
            break;
        case Kind::lockNow:
            if (enabled) isLocked = true;
            break;
    }
    return isLocked != wasLocked;
}

std::optional<Date> AppLockMachine::nextIdleDeadline() const {
    if (!settings.isEnabled || isLocked) return std::nullopt;
    const auto seconds = settings.idleTimeout.seconds();
    if (!seconds) return std::nullopt;
    return checkedAdding(lastActivity, std::chrono::seconds(*seconds));
}

}  // namespace corvane

std::size_t std::hash<corvane::AppLockMachine::Event>::operator()(
    const corvane::AppLockMachine::Event& event) const noexcept {
    std::size_t seed = static_cast<std::size_t>(event.kind());
    if (event.settings())
        corvane::hashCombine(seed, std::hash<corvane::AppLockSettings>{}(*event.settings()));
    return seed;
}

std::size_t std::hash<corvane::AppLockMachine>::operator()(
    const corvane::AppLockMachine& machine) const noexcept {
    std::size_t seed = std::hash<corvane::AppLockSettings>{}(machine.settings);
    corvane::hashCombine(seed, std::hash<bool>{}(machine.isLocked));
    corvane::hashCombine(seed, static_cast<std::size_t>(machine.lastActivity.time_since_epoch().count()));
    return seed;
}
