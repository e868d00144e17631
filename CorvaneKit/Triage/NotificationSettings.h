#pragma once
// The user's notification preferences as one value: the scope of announced new mail and the
// per-account settings. Stored by callers as the bytes of one compact JSON object under the
// defaults key `notificationSettingsV1`; loading never fails, damage falls back to defaults.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Support/Uuid.h"
#include "Triage/AccountNotificationSettings.h"
#include "Triage/NotifyScope.h"

namespace corvane {

class DefaultsDomain;

struct NotificationSettings {
    // The defaults key the document lives under.
    static constexpr std::string_view defaultsKey = "notificationSettingsV1";

    std::int64_t schemaVersion = 1;  // kept as loaded; nothing reads it
    NotifyScope scope = NotifyScope::primary;
    std::map<Uuid, AccountNotificationSettings> accounts;

    // Version 1, scope primary, no per-account entries: what a missing document loads as.
    NotificationSettings() = default;
    // Version 1 with the given scope and entries.
    NotificationSettings(NotifyScope scope, std::map<Uuid, AccountNotificationSettings> accounts);

    // The stored bytes, or nullopt when the key is absent. A document that is not a JSON object
    // or whose schemaVersion is not an integer gives the defaults; a bad scope gives primary and
    // a damaged accounts value (any part of it) gives no entries, the other keys still read.
    static NotificationSettings load(std::optional<std::string_view> bytes);
    // {"accounts":[id, {...}, ...],"schemaVersion":1,"scope":"primary"}; nullopt when encoding fails
    // (the caller then removes the stored value, so the next load gives the defaults).
    std::optional<std::string> encoded() const;
    // The record under defaultsKey; the defaults when absent or unreadable.
    static NotificationSettings stored(const DefaultsDomain& defaults);
    // Writes the whole record under defaultsKey, or removes it when it can't be encoded (so the
    // next read gives the defaults); false when nothing was written.
    bool store(DefaultsDomain& defaults) const;

    // The account's entry, or the default entry when it has none.
    AccountNotificationSettings settings(const Uuid& account) const;
    // Applies `change` to the account's entry (or to the default entry) and stores the result as
    // the account's entry, even when it equals the defaults.
    void updateAccount(const Uuid& account, const std::function<void(AccountNotificationSettings&)>& change);

    friend bool operator==(const NotificationSettings&, const NotificationSettings&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::NotificationSettings> {
    std::size_t operator()(const corvane::NotificationSettings& value) const noexcept;
};
