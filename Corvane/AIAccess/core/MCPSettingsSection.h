#pragma once
// The rules of the "AI Apps" settings section: the access switch, why the socket couldn't be
// served, the setup text to copy for an AI app, the tool switches shared by every app, the
// accounts AI apps may see, and the kill switch. Keeps no state of its own: it reads the host and changes it only
// through the host's operations.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MCP/MCPClientSetup.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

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

    static constexpr std::string_view connectLabel = "Connect an app";
    static constexpr std::string_view copySetupHelp = "Copies the setup for the chosen app";
    static constexpr std::string_view installHintText = "Install Corvane first so the copied path stays valid.";
    static constexpr std::string_view permissionsTitle = "Permissions";
    static constexpr std::string_view permissionsFooter =
        "Each app gets only the permissions you approve for it. These switches turn a tool off for every app. Junk, "
        "Trash, one-time codes and sign-in links are never shared.";
    static constexpr std::string_view accountsTitle = "Accounts";
    static constexpr std::string_view asksEachTime = "asks you each time";

    struct ToolRow {
        std::string name;
        std::string title;
        std::string description;
        bool asksEachTime = false;
        bool on = false;
    };
    struct AccountRow {
        Uuid id;
        std::string email;
        bool on = false;
    };

    explicit MCPSettingsSection(MCPHost& host) : host_(host) {}

    bool accessEnabled() const;
    void setAccessEnabled(bool on);
    // Shown only while access is on.
    std::optional<std::string> problem() const;
    // Off only when access is off and no app is still allowed.
    bool killSwitchEnabled() const;
    void engageKillSwitch();
    bool hasActivity() const;
    // The Security pane's summary: how many apps are approved (allowed, with an identity), and
    // "Turned off with the kill switch <when>." while access stays off after it was used.
    std::size_t approvedCount() const;
    std::optional<std::string> killSwitchLine(Date now) const;

    // --- Copy Setup ---
    // The menu item of an AI app: its name, Claude Code's marked as a terminal command.
    static std::string setupTitle(MCPClientSetup app);
    // Remembers the app as the one copied last and gives the text to copy for the bridge at
    // `bridge`. Each copy has a number; only the expiry of the latest clears it.
    std::string copySetup(MCPClientSetup app, const std::filesystem::path& bridge);
    int copyNumber() const { return copyNumber_; }
    void copyExpired(int number);
    std::string copyTitle() const { return copied_ ? "Copied" : "Copy Setup"; }
    std::optional<std::string> pasteHint() const;
    // Whether the bridge lies where an installed copy of the app keeps it (so the copied path
    // lasts): below /usr, /opt or the home folder's .local.
    static bool isInstalled(const std::filesystem::path& bridge, const std::filesystem::path& home);

    // --- Tool switches and accounts ---
    std::vector<ToolRow> tools() const;
    void setTool(const std::string& name, bool on);
    // The accounts in the store's order (none shown for fewer than two).
    std::vector<AccountRow> accounts(const std::vector<std::pair<Uuid, std::string>>& storeAccounts) const;
    void setAccount(const Uuid& id, bool on);

private:
    MCPHost& host_;
    std::optional<MCPClientSetup> copied_;
    int copyNumber_ = 0;
};

}  // namespace corvane
