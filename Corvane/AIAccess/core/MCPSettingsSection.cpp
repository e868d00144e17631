#include "AIAccess/core/MCPSettingsSection.h"

#include <algorithm>

#include "AIAccess/core/MCPHost.h"

namespace corvane {

bool MCPSettingsSection::accessEnabled() const { return host_.policy().isEnabled; }

void MCPSettingsSection::setAccessEnabled(bool on) {
    auto policy = host_.policy();
    policy.isEnabled = on;
    host_.updatePolicy(std::move(policy));
}

std::optional<std::string> MCPSettingsSection::problem() const {
    if (!accessEnabled()) return std::nullopt;
    return host_.listenerProblem();
}

bool MCPSettingsSection::killSwitchEnabled() const {
    const auto& policy = host_.policy();
    return policy.isEnabled ||
           std::ranges::any_of(policy.clients, [](const MCPClientRecord& record) { return record.allowed; });
}

void MCPSettingsSection::engageKillSwitch() { host_.engageKillSwitch(); }

bool MCPSettingsSection::hasActivity() const { return !host_.activity().entries().empty(); }

}  // namespace corvane
