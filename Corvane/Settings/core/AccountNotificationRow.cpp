/*
 * Builds a one-line caption from notification settings, collecting only what differs from the
 * defaults.
 */
#include "Settings/core/AccountNotificationRow.h"

#include <vector>

#include "Triage/AccountNotificationSettings.h"

namespace corvane::AccountNotificationRow {

std::string caption(const AccountNotificationSettings& settings) {
    if (!settings.enabled) return "Off";
    std::vector<std::string> parts;
    if (settings.sound == NotificationSound::none) parts.emplace_back("Silent");
    else if (settings.sound != NotificationSound::defaultSound) parts.push_back(settings.sound);
    if (settings.quietHours) parts.push_back("Quiet " + settings.quietHours->summary());
    // The default sound without quiet hours adds no part, so the caption is a plain "On".
    if (parts.empty()) return "On";
    std::string text;
    // The separator goes before each part but the first.
    for (const auto& part : parts) text += (text.empty() ? "" : " \u00B7 ") + part;
    return text;
}

}  // namespace corvane::AccountNotificationRow
