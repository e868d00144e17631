#pragma once
// Every setting the settings search can find: its pane, shown title and search words, and the
// search entries built from them.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Kit/core/SettingsPane.h"
#include "Surfaces/SettingsSearchEntry.h"

namespace corvane {

enum class SettingID : std::uint8_t {
    appearance,
    defaultApp,
    openAtLogin,
    menuBar,
    dockBadge,
    accounts,
    accountAddresses,
    accountColour,
    accountsAttention,
    pauseSync,
    profiles,
    profileQuietHours,
    screener,
    splitInbox,
    customTabs,
    toReply,
    sidebarFilters,
    mutedConversations,
    darkMail,
    readerFont,
    conversationView,
    bubbles,
    nativeThreadRows,
    listDensity,
    previewLines,
    listTextSize,
    senderAddressHover,
    groupBySender,
    swipes,
    composeFormat,
    undoSend,
    backgroundHelper,
    signature,
    templates,
    notifications,
    notifyScope,
    accountNotifications,
    followUpReminders,
    rules,
    ruleActivity,
    shortcutPreset,
    imageSenders,
    verificationCodes,
    codeTidy,
    contacts,
    widgetSubjects,
    spotlight,
    appLock,
    privateNotifications,
    trustedCertificates,
    summaries,
    writingHelp,
    aiApps,
    aiModel,
    storageLimit,
    clearCache,
    updates,
};

namespace SettingIDs {

std::span<const SettingID> allCases();
std::string_view rawValue(SettingID id);
std::optional<SettingID> fromRawValue(std::string_view raw);
SettingsPane pane(SettingID id);
// The shown title, in this platform's wording.
std::string_view title(SettingID id);
// Lower-case search words and phrases.
std::span<const std::string_view> keywords(SettingID id);

// One entry per setting whose pane is in the sidebar and shows its row, in declaration order;
// each entry's keywords end with its pane's title, so a pane's name finds all of its settings.
std::vector<SettingsSearchEntry> searchEntries();

}  // namespace SettingIDs

}  // namespace corvane
