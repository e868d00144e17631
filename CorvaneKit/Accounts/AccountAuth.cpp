/*
 * Turns an account's sign-in method into the single string kept in JSON and back. Writing goes
 * through storageValue() and reading through fromStorageValue(), and the hash is built on the same
 * string. Text that names no known provider becomes a password account, not an error.
 */
#include "Accounts/AccountAuth.h"

#include <array>

namespace corvane {

namespace {
constexpr std::string_view kOAuthPrefix = "oauth:";
// Both fromRawValue() and allCases() run over this array. A provider added to the enum but not
// here could be written to storage, yet would read back as password.
constexpr std::array<OAuthProvider, 1> kProviders{OAuthProvider::microsoft};
}  // namespace

std::string_view OAuthProvider::rawValue() const {
    switch (value_) {
        case microsoft: return "microsoft";
    }
    // Reached only for a value outside the named cases, which an enum over uint8_t can hold.
    return "microsoft";
}

std::optional<OAuthProvider> OAuthProvider::fromRawValue(std::string_view text) {
    for (const OAuthProvider provider : kProviders)
        if (provider.rawValue() == text) return provider;
    return std::nullopt;
}

std::string_view OAuthProvider::displayName() const {
    switch (value_) {
        case microsoft: return "Microsoft";
    }
    return "Microsoft";
}

std::span<const OAuthProvider> OAuthProvider::allCases() { return kProviders; }

// Matching is case-sensitive: "oauth:microsoft" leaves "microsoft" after the 6-character prefix
// and finds the provider, while "oauth:other" and "OAuth:microsoft" both end as password.
AccountAuth AccountAuth::fromStorageValue(std::string_view text) {
    if (text.starts_with(kOAuthPrefix))
        if (const auto provider = OAuthProvider::fromRawValue(text.substr(kOAuthPrefix.size())))
            return oauth(*provider);
    return password();
}

std::string AccountAuth::storageValue() const {
    if (const auto provider = oauthProvider()) return std::string(kOAuthPrefix) + std::string(provider->rawValue());
    return "password";
}

std::optional<OAuthProvider> AccountAuth::oauthProvider() const {
    if (const auto* oauth = std::get_if<OAuth>(&value_)) return oauth->provider;
    return std::nullopt;
}

void JsonCodec<AccountAuth>::write(const JsonWriter& out, const AccountAuth& value) {
    out.string(value.storageValue());
}

JsonResult<AccountAuth> JsonCodec<AccountAuth>::read(const JsonReader& in) {
    // A value that is not text is a password account rather than an unreadable record.
    const auto text = in.string();
    return AccountAuth::fromStorageValue(text ? *text : std::string_view("password"));
}

}  // namespace corvane

std::size_t std::hash<corvane::AccountAuth>::operator()(const corvane::AccountAuth& value) const noexcept {
    return std::hash<std::string>{}(value.storageValue());
}
