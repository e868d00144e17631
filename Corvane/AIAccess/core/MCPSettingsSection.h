#pragma once
// The rules of the "AI Apps" settings section: the access switch, why the socket couldn't be
// served, and the kill switch. Keeps no state of its own: it reads the host and changes it only
// through the host's operations.
#include <optional>
#include <string>

namespace corvane {

class MCPHost;

class MCPSettingsSection {
public:
    static constexpr std::string_view title = "AI Apps";
    static constexpr std::string_view switchLabel = "Let AI apps use your mail";
    static constexpr std::string_view switchDetail =
        "Claude, Cursor and other MCP apps connect through Corvane on this computer. Sending always asks you here.";
    static constexpr std::string_view killSwitchTitle = "Turn Off AI Access Now";
    static constexpr std::string_view killSwitchHelp = "Disconnects every AI app and revokes every approval";
    static constexpr std::string_view confirmTitle = "Turn off AI access now?";
    static constexpr std::string_view confirmMessage =
        "Every connected AI app is disconnected and every approval is revoked. You can turn AI access on again "
        "later; each app will have to ask again.";
    static constexpr std::string_view confirmButton = "Turn Off and Revoke All";

    explicit MCPSettingsSection(MCPHost& host) : host_(host) {}

    bool accessEnabled() const;
    void setAccessEnabled(bool on);
    // Shown only while access is on.
    std::optional<std::string> problem() const;
    // Off only when access is off and no app is still allowed.
    bool killSwitchEnabled() const;
    void engageKillSwitch();
    bool hasActivity() const;

private:
    MCPHost& host_;
};

}  // namespace corvane
