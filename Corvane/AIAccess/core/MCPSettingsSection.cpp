/*
 * Turns the host's policy into what the settings section shows, and the person's switches into
 * policy changes. Each switch setter takes a copy of the policy, alters one part and hands the
 * whole back through updatePolicy(), so the other settings stay as they were. Apart from the host,
 * the only state is which app's setup was copied last and the number of that copy.
 */
#include "AIAccess/core/MCPSettingsSection.h"

#include <algorithm>

#include "AIAccess/core/MCPClientConsentList.h"
#include "AIAccess/core/MCPHost.h"
#include "MCP/MCPTools.h"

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
    // Access already off but one client still allowed keeps the button working, so that approval
    // can still be revoked.
    return policy.isEnabled ||
           std::ranges::any_of(policy.clients, [](const MCPClientRecord& record) { return record.allowed; });
}

void MCPSettingsSection::engageKillSwitch() { host_.engageKillSwitch(); }

bool MCPSettingsSection::hasActivity() const { return !host_.activity().entries().empty(); }

}  // namespace corvane

namespace corvane {

std::string MCPSettingsSection::setupTitle(MCPClientSetup app) {
    std::string title(app.displayName());
    if (app.isTerminalCommand()) title += " (Terminal Command)";
    return title;
}

std::string MCPSettingsSection::copySetup(MCPClientSetup app, const std::filesystem::path& bridge) {
    copied_ = app;
    // The caller passes this number back to copyExpired(). After copies 1 and 2 in quick
    // succession, the expiry of 1 is ignored and "Copied" stays until that of 2.
    ++copyNumber_;
    return app.snippet(bridge.string());
}

void MCPSettingsSection::copyExpired(int number) {
    if (number == copyNumber_) copied_.reset();
}

std::optional<std::string> MCPSettingsSection::pasteHint() const {
    if (!copied_) return std::nullopt;
    return "Paste into " + std::string(copied_->configLocation()) + ", then restart the app.";
}

bool MCPSettingsSection::isInstalled(const std::filesystem::path& bridge, const std::filesystem::path& home) {
    const std::string path = bridge.lexically_normal().string();
    const auto below = [&path](const std::filesystem::path& folder) {
        // The closing slash makes the match stop at a folder boundary: /usr/lib/x is below /usr,
        // /usrlocal/x is not. Paths are compared as text after removing dots, so /opt/../tmp/x
        // counts as /tmp/x; links are not resolved.
        const std::string prefix = folder.lexically_normal().string() + "/";
        return prefix.size() > 1 && path.starts_with(prefix);
    };
    // An empty home would leave the relative folder .local, which a relative bridge path could
    // match.
    return below("/usr") || below("/opt") || (!home.empty() && below(home / ".local"));
}

std::vector<MCPSettingsSection::ToolRow> MCPSettingsSection::tools() const {
    std::vector<ToolRow> rows;
    for (const auto& tool : MCPTools::all())
        rows.push_back({tool.name, tool.title, tool.description, tool.access == MCPToolAccess::confirm,
                        host_.policy().isToolEnabled(tool.name)});
    return rows;
}

void MCPSettingsSection::setTool(const std::string& name, bool on) {
    auto policy = host_.policy();
    policy.setTool(name, on);
    host_.updatePolicy(std::move(policy));
}

std::vector<MCPSettingsSection::AccountRow> MCPSettingsSection::accounts(
    const std::vector<std::pair<Uuid, std::string>>& storeAccounts) const {
    std::vector<AccountRow> rows;
    // With a single account there is nothing to choose between.
    if (storeAccounts.size() < 2) return rows;
    for (const auto& [id, email] : storeAccounts) rows.push_back({id, email, host_.policy().allowsAccount(id)});
    return rows;
}

void MCPSettingsSection::setAccount(const Uuid& id, bool on) {
    auto policy = host_.policy();
    // The policy lists the accounts left out, so switching one on removes it from the set.
    if (on)
        policy.excludedAccounts.erase(id);
    else
        policy.excludedAccounts.insert(id);
    host_.updatePolicy(std::move(policy));
}

std::size_t MCPSettingsSection::approvedCount() const {
    const auto& clients = host_.policy().clients;
    return static_cast<std::size_t>(std::count_if(
        clients.begin(), clients.end(), [](const MCPClientRecord& record) { return record.isApproved(); }));
}

std::optional<std::string> MCPSettingsSection::killSwitchLine(Date now) const {
    const auto& policy = host_.policy();
    // The time of use can outlast the switch-off, so the line also goes once access is on again.
    if (!policy.killSwitchEngagedAt || policy.isEnabled) return std::nullopt;
    return "Turned off with the kill switch " +
           MCPClientConsentList::relativeWords(*policy.killSwitchEngagedAt, now) + ".";
}

}  // namespace corvane
