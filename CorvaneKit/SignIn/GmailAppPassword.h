#pragma once
// Google app passwords: the check of a pasted value, links to the account pages that open for
// the right account, and plain advice for a refused Gmail login.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "MIME/MailError.h"

namespace corvane::GmailAppPassword {

// The number of letters in a Google app password.
inline constexpr std::size_t length = 16;

struct Check {
    enum class Kind {
        valid,             // password: the cleaned 16 letters
        wrongLength,       // count: the number of letters found
        empty,             // nothing left after cleaning
        notAnAppPassword,  // something other than ASCII letters is left
    };

    Kind kind = Kind::empty;
    std::string password;
    std::size_t count = 0;

    static Check valid(std::string letters) { return {Kind::valid, std::move(letters), 0}; }
    static Check wrongLength(std::size_t count) { return {Kind::wrongLength, {}, count}; }
    static Check empty() { return {Kind::empty, {}, 0}; }
    static Check notAnAppPassword() { return {Kind::notAnAppPassword, {}, 0}; }

    // The explanation of a failed check; nullopt for valid and empty.
    std::optional<std::string> message() const;

    friend bool operator==(const Check&, const Check&) = default;
};

// Every space-like character removed, then: nothing left is empty, anything but A-Z and a-z is
// notAnAppPassword, exactly 16 letters are valid, any other count is wrongLength.
Check check(std::string_view pasted);

// `pageURL` with "authuser" set to the address (trimmed of white space and line breaks) when
// that looks like a valid address, any "+" in it written "%2B"; otherwise the bare page.
std::string accountPageURL(std::string_view pageURL, std::optional<std::string_view> address);
// The app-password page and the 2-Step Verification settings page.
std::string appPasswordsURL(std::optional<std::string_view> address);
std::string twoStepURL(std::optional<std::string_view> address);

// Advice for a refused Gmail login, from the server's text; nullopt when none applies.
std::optional<std::string> loginAdvice(std::string_view serverText, std::optional<std::string_view> address);
// The same from an error: the message of protocolError, authenticationFailed and
// temporarilyRefused, the server's response of commandFailed; no advice for other errors.
std::optional<std::string> loginAdvice(const MailError& error, std::optional<std::string_view> address);

}  // namespace corvane::GmailAppPassword
