#pragma once
// The desktop around the store, as far as the app has it so far: the unread count goes to the
// panel icon, and notices are allowed when a notice service answers on the session bus.
#include <functional>

#include "MailStore/core/SystemHookup.h"

namespace corvane {

class AppSystemHookup final : public SystemHookup {
public:
    std::function<void(std::optional<std::string>)> onBadge;
    std::function<bool()> noticesServed = [] { return false; };

    bool hasApplication() const override { return true; }
    void setBadge(std::optional<std::string> label) override {
        if (onBadge) onBadge(std::move(label));
    }
    void requestNotificationPermission(PermissionAnswer answer) override { answer(std::nullopt, noticesServed()); }
};

}  // namespace corvane
