#pragma once
// The one keyring secret of an account: the password as typed, or the OAuth token set's JSON
// text. Told apart by content: only a text that decodes as a token set is one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "SignIn/OAuthTokenSet.h"

namespace corvane {

class StoredSecret {
public:
    class Kind {
    public:
        enum Value : std::uint8_t { password, oauth };

        constexpr Kind(Value value) : value_(value) {}       // NOLINT: implicit like an enum case
        constexpr operator Value() const { return value_; }  // NOLINT: switch and compare as the case

        // "password" or "oauth-v1".
        std::string_view rawValue() const;
        static std::optional<Kind> fromRawValue(std::string_view text);

    private:
        Value value_;
    };

    struct Password {
        std::string password;
        friend bool operator==(const Password&, const Password&) = default;
    };
    struct OAuth {
        OAuthTokenSet tokens;
        friend bool operator==(const OAuth&, const OAuth&) = default;
    };
    using Case = std::variant<Password, OAuth>;

    StoredSecret(Password value) : value_(std::move(value)) {}  // NOLINT: implicit from its case
    StoredSecret(OAuth value) : value_(std::move(value)) {}     // NOLINT: implicit from its case

    static StoredSecret password(std::string password) { return Password{std::move(password)}; }
    static StoredSecret oauth(OAuthTokenSet tokens) { return OAuth{std::move(tokens)}; }

    // Kind password keeps the text a password whatever it holds; kind oauth or no kind gives
    // the token set when the text decodes as one, else the text as a password.
    static StoredSecret fromStoredValue(std::string_view text, std::optional<Kind> kind = {});
    // oauth when the text decodes as a token set, else password.
    static Kind kindOfStoredValue(std::string_view text);

    Kind kind() const;
    // The password itself, or the token set's JSON text.
    std::string storedValue() const;

    const Case& value() const { return value_; }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&value_);
    }

    friend bool operator==(const StoredSecret&, const StoredSecret&) = default;

private:
    Case value_;
};

}  // namespace corvane
