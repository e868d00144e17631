#pragma once
// How an account signs in: with a password (or app password), or with OAuth through a provider.
// Stored in the account record as one string ("password", "oauth:microsoft"); reading it never
// fails, so an account file written by a newer build with an unknown provider still loads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "Support/Json.h"

namespace corvane {

// The OAuth sign-in services. A small class around the case so that it carries its texts.
class OAuthProvider {
public:
    enum Value : std::uint8_t { microsoft };

    constexpr OAuthProvider(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }      // NOLINT: switch and compare as the case

    // "microsoft".
    std::string_view rawValue() const;
    // The case whose raw value is exactly `text`; nullopt otherwise.
    static std::optional<OAuthProvider> fromRawValue(std::string_view text);
    // "Microsoft".
    std::string_view displayName() const;
    static std::span<const OAuthProvider> allCases();

private:
    Value value_;
};

class AccountAuth {
public:
    struct Password {
        friend bool operator==(const Password&, const Password&) = default;
    };
    struct OAuth {
        OAuthProvider provider;
        friend bool operator==(const OAuth&, const OAuth&) = default;
    };
    using Case = std::variant<Password, OAuth>;

    AccountAuth() = default;  // password
    AccountAuth(Password value) : value_(value) {}  // NOLINT: implicit from its case
    AccountAuth(OAuth value) : value_(value) {}     // NOLINT: implicit from its case

    static AccountAuth password() { return Password{}; }
    static AccountAuth oauth(OAuthProvider provider) { return OAuth{provider}; }

    // "oauth:" followed by a known provider's raw value gives that provider; every other text,
    // the empty one included, gives password.
    static AccountAuth fromStorageValue(std::string_view text);
    // "password" or "oauth:<provider>".
    std::string storageValue() const;

    bool isPassword() const { return std::holds_alternative<Password>(value_); }
    // The provider of an OAuth account; nullopt for a password account.
    std::optional<OAuthProvider> oauthProvider() const;

    const Case& value() const { return value_; }
    friend bool operator==(const AccountAuth&, const AccountAuth&) = default;

private:
    Case value_;
};

// One string. Reading never fails: a value that is not a string reads as password.
template <>
struct JsonCodec<AccountAuth> {
    static void write(const JsonWriter& out, const AccountAuth& value);
    static JsonResult<AccountAuth> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::AccountAuth> {
    std::size_t operator()(const corvane::AccountAuth& value) const noexcept;
};
