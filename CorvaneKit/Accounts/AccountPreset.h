#pragma once
// Built-in descriptions of mail providers: servers, mail domains and the app-password advice
// that account setup shows. Constant values defined in code, never stored.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/AccountAuth.h"
#include "Accounts/ServerSettings.h"

namespace corvane {

struct AccountPreset {
    std::string id;  // kept in accounts as presetID
    std::string name;
    ServerSettings imap;
    ServerSettings smtp;
    bool smtpSavesSentCopy = false;
    std::vector<std::string> domains;  // lower case, compared exactly
    std::string note;                  // one line of password advice
    std::optional<std::string> appPasswordURL;
    std::vector<std::string> steps;  // how to create and paste an app password

    // iCloud, Gmail, Fastmail, Yahoo, Outlook, in this order; built once.
    static const std::vector<AccountPreset>& all();
    // Microsoft 365 (kept out of all(): it has no domains and signs in with Microsoft).
    static const AccountPreset& microsoft365();

    // Every provider preset in one list: all(), then microsoft365(), then the password-provider
    // presets, in that order. Defined with those presets in PasswordProviderPresets.cpp; built once.
    static const std::vector<AccountPreset>& allWithPasswordProviders();
    // The preset for custom domains hosted by iCloud ("icloud-custom"). Defined in PasswordProviderPresets.cpp.
    static const AccountPreset& icloudCustomDomain();

    // The first preset of allWithPasswordProviders() whose id is exactly `id`.
    static std::optional<AccountPreset> withID(std::optional<std::string_view> id) {
        return withID(id, allWithPasswordProviders());
    }
    // The first preset of allWithPasswordProviders() with the address's domain (the text after
    // the last "@", trimmed and lower-cased) among its domains; no subdomain matching.
    static std::optional<AccountPreset> detect(std::string_view email) {
        return detect(email, allWithPasswordProviders());
    }
    // The same two look-ups over a given list, in its order.
    static std::optional<AccountPreset> withID(std::optional<std::string_view> id,
                                               std::span<const AccountPreset> presets);
    static std::optional<AccountPreset> detect(std::string_view email, std::span<const AccountPreset> presets);

    // Microsoft for "outlook" and "microsoft365"; every other preset signs in with a password.
    std::optional<OAuthProvider> oauthProvider() const;

    friend bool operator==(const AccountPreset&, const AccountPreset&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::AccountPreset> {
    std::size_t operator()(const corvane::AccountPreset& value) const noexcept;
};
