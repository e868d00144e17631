/*
 * Converts between the keyring's text and the two-case secret. Whether a text is a token set rests
 * on OAuthTokenSet::fromSerialized, and one that fails there becomes a password without any error
 * being reported.
 */
#include "SignIn/StoredSecret.h"

namespace corvane {

std::string_view StoredSecret::Kind::rawValue() const {
    return value_ == password ? std::string_view("password") : std::string_view("oauth-v1");
}

std::optional<StoredSecret::Kind> StoredSecret::Kind::fromRawValue(std::string_view text) {
    if (text == "password") return Kind(password);
    if (text == "oauth-v1") return Kind(oauth);
    return std::nullopt;
}

StoredSecret StoredSecret::fromStoredValue(std::string_view text, std::optional<Kind> kind) {
    // An absent kind also compares unequal to password, so decoding is tried for it as well as for
    // oauth.
    if (kind != Kind::password) {
        if (auto tokens = OAuthTokenSet::fromSerialized(text)) return oauth(std::move(*tokens));
    }
    return password(std::string(text));
}

StoredSecret::Kind StoredSecret::kindOfStoredValue(std::string_view text) {
    return OAuthTokenSet::fromSerialized(text) ? Kind::oauth : Kind::password;
}

StoredSecret::Kind StoredSecret::kind() const { return as<OAuth>() ? Kind::oauth : Kind::password; }

std::string StoredSecret::storedValue() const {
    if (const auto* secret = as<Password>()) return secret->password;
    return std::get<OAuth>(value_).tokens.serialized();
}

}  // namespace corvane
