/*
 * Reads, writes and edits the preferences as one JSON document. stored() fetches the bytes and
 * hands them to load(), which starts from the defaults and overwrites only what it can read;
 * store() sends the whole value back through encoded(). updateAccount() changes the value in
 * memory only, so a caller must call store() afterwards to keep the change.
 */
#include "Triage/NotificationSettings.h"

#include <utility>

#include "Platform/DefaultsDomain.h"
#include "Support/HashCombine.h"
#include "Support/Json.h"

namespace corvane {

NotificationSettings::NotificationSettings(NotifyScope scope,
                                           std::map<Uuid, AccountNotificationSettings> accounts)
    : scope(scope), accounts(std::move(accounts)) {}

NotificationSettings NotificationSettings::load(std::optional<std::string_view> bytes) {
    NotificationSettings settings;
    if (!bytes) return settings;
    const auto document = JsonDocument::parse(*bytes);
    if (!document) return settings;
    const JsonReader root = document->reader();
    // Only an object is a settings document; memberNames() is empty for anything else, {} included.
    if (!JsonObjectReader(root).ok()) return settings;

    // A missing or null version keeps 1 and reading goes on, while one that isn't an integer gives
    // up on the whole document.
    if (const auto version = root.member("schemaVersion"); version && !version->isNull()) {
        const auto number = version->integer();
        if (!number) return NotificationSettings{};
        settings.schemaVersion = *number;
    }
    // Unknown text leaves the default in place and the accounts are still read: a scope of
    // "everyone" loads as primary.
    if (const auto scope = root.member("scope"); scope && !scope->isNull())
        if (const auto text = scope->string())
            if (const auto known = NotifyScope::fromRawValue(*text)) settings.scope = *known;
    // One damaged entry discards them all: the map reads as a whole or not at all.
    if (const auto accounts = root.member("accounts"); accounts && !accounts->isNull())
        if (auto entries = accounts->read<std::map<Uuid, AccountNotificationSettings>>())
            settings.accounts = std::move(*entries);
    return settings;
}

std::optional<std::string> NotificationSettings::encoded() const {
    JsonDocument document;
    document.writer()
        .object()
        .set("schemaVersion", schemaVersion)
        .set("scope", scope.rawValue())
        .set("accounts", accounts);
    auto text = document.text();
    if (!text) return std::nullopt;
    return std::move(*text);
}

NotificationSettings NotificationSettings::stored(const DefaultsDomain& defaults) {
    const auto data = defaults.data(defaultsKey);
    if (!data) return load(std::nullopt);
    // The view borrows data's bytes, so data must outlive the load() call.
    return load(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

// False covers two outcomes: encoding failed and removal of the key was attempted, or the write
// itself failed.
bool NotificationSettings::store(DefaultsDomain& defaults) const {
    const auto text = encoded();
    if (!text) {
        (void)defaults.remove(defaultsKey);
        return false;
    }
    const auto* begin = reinterpret_cast<const std::byte*>(text->data());
    return defaults.set(defaultsKey, std::vector<std::byte>(begin, begin + text->size())).has_value();
}

// Returns a copy and never adds an entry, so changing the result doesn't touch accounts.
AccountNotificationSettings NotificationSettings::settings(const Uuid& account) const {
    const auto entry = accounts.find(account);
    return entry == accounts.end() ? AccountNotificationSettings{} : entry->second;
}

void NotificationSettings::updateAccount(const Uuid& account,
                                         const std::function<void(AccountNotificationSettings&)>& change) {
    // Works on a copy that is written back only after change returns; if it throws, accounts is as
    // before.
    AccountNotificationSettings entry = settings(account);
    change(entry);
    accounts.insert_or_assign(account, std::move(entry));
}

}  // namespace corvane

std::size_t std::hash<corvane::NotificationSettings>::operator()(
    const corvane::NotificationSettings& value) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(value.schemaVersion);
    corvane::hashCombine(seed,
                         static_cast<std::size_t>(static_cast<corvane::NotifyScope::Value>(value.scope)));
    // The map iterates in key order, so equal values hash alike whatever order their entries were
    // added in.
    for (const auto& [id, entry] : value.accounts) {
        corvane::hashCombine(seed, std::hash<corvane::Uuid>{}(id));
        corvane::hashCombine(seed, std::hash<corvane::AccountNotificationSettings>{}(entry));
    }
    return seed;
}
