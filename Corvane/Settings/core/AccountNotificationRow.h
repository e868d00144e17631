#pragma once
// The caption of one account's row in the notification rules: "Off", "On", or its sound and
// quiet hours ("Silent · Quiet 22:00–07:00, weekends").
#include <string>

namespace corvane {

struct AccountNotificationSettings;

namespace AccountNotificationRow {

std::string caption(const AccountNotificationSettings& settings);

}  // namespace AccountNotificationRow
}  // namespace corvane
