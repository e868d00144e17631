#pragma once
// What an IMAP or SMTP login is given: a password, or an OAuth access token used with XOAUTH2.
// Either way the account's user name goes with it.
#include <string>
#include <variant>

namespace corvane {

class MailCredential {
public:
    struct Password {
        std::string password;
        friend bool operator==(const Password&, const Password&) = default;
    };
    struct OAuth2 {
        std::string accessToken;
        friend bool operator==(const OAuth2&, const OAuth2&) = default;
    };
    using Case = std::variant<Password, OAuth2>;

    MailCredential(Password value) : value_(std::move(value)) {}  // NOLINT: implicit from its case
    MailCredential(OAuth2 value) : value_(std::move(value)) {}    // NOLINT: implicit from its case

    static MailCredential password(std::string password) { return Password{std::move(password)}; }
    static MailCredential oauth2(std::string accessToken) { return OAuth2{std::move(accessToken)}; }

    bool isOAuth2() const { return std::holds_alternative<OAuth2>(value_); }
    const Case& value() const { return value_; }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&value_);
    }

    friend bool operator==(const MailCredential&, const MailCredential&) = default;

private:
    Case value_;
};

}  // namespace corvane
