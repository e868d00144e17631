/*
 * Judges a pasted Gmail app password, builds links to Google's account pages and turns a refused
 * sign-in into advice for the user. `check` sorts the pasted text into a kind, and
 * `Check::message` words it. Both page functions go through `accountPageURL`, which adds the
 * address only when it looks valid. The `loginAdvice` overload for errors pulls out the server's
 * text and passes it to the text overload, where the first matching group of phrases decides.
 */
#include "SignIn/GmailAppPassword.h"

#include "MIME/MailAddress.h"
#include "Protocols/LoginRefusal.h"
#include "SignIn/AppPassword.h"
#include "Support/Text.h"

#include <initializer_list>

namespace corvane::GmailAppPassword {

namespace {

constexpr std::string_view kAccountHost = "https://myaccount.google.com";

// Characters a URL query may carry as they are, less the item separators "&" and "=" and the
// fragment mark, so that an address can never add or cut query items, and less "+", which reads
// as a space on Google's side.
bool isQueryValueCharacter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case '!':
        case '$':
        case '\'':
        case '(':
        case ')':
        case '*':
        case ',':
        case ';':
        case ':':
        case '@':
        case '/':
        case '?':
            return true;
        default:
            return false;
    }
}

std::string encodedQueryValue(std::string_view value) { return text::percentEncoded(value, isQueryValueCharacter); }

// A case-sensitive substring search: `loginAdvice` lower-cases the server text first, so the
// pieces must be written in lower case or they never match.
bool containsAnyOf(std::string_view text, std::initializer_list<std::string_view> pieces) {
    for (const auto piece : pieces) {
        if (text.find(piece) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> Check::message() const {
    switch (kind) {
        case Kind::wrongLength:
            // A count of 15 reads "That's 15 letters. Google app passwords have 16." The 16 is
            // written out and not taken from `length`, so the two have to change together.
            return "That's " + std::to_string(count) + " letter" + (count == 1 ? "" : "s") +
                   ". Google app passwords have 16.";
        case Kind::notAnAppPassword:
            return "An app password is 16 letters, no digits or symbols. Your Google password won't work "
                   "here.";
        case Kind::valid:
        // An empty field is not an error to report, so it stays as silent as a valid password.
        case Kind::empty:
            return std::nullopt;
    }
    return std::nullopt;
}

// Works on what `AppPassword::cleaned` leaves, not on the raw paste. The letter test comes before
// the length test, so a 12-character text with a digit in it is reported as not an app password
// and not as too short. Non-ASCII letters fail the letter test as well.
Check check(std::string_view pasted) {
    const std::string letters = AppPassword::cleaned(pasted, "gmail");
    if (letters.empty()) return Check::empty();
    for (const char c : letters) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return Check::notAnAppPassword();
    }
    if (letters.size() == length) return Check::valid(letters);
    return Check::wrongLength(letters.size());
}

std::string accountPageURL(std::string_view pageURL, std::optional<std::string_view> address) {
    // Cuts off a query or fragment already on the page address, so the "?" added below starts the
    // only query. With neither present, `find_first_of` gives npos and the whole text is kept.
    std::string url(pageURL.substr(0, pageURL.find_first_of("?#")));
    if (address) {
        const std::string_view trimmed = text::trimWhitespaceAndNewlines(*address);
        // An address that doesn't look valid is dropped silently and the plain page address is
        // returned. In a valid one such as "ann+news" at some domain, the "+" goes out as "%2B"
        // while the "@" stays as it is.
        if (MailAddress::looksValid(trimmed)) url += "?authuser=" + encodedQueryValue(trimmed);
    }
    return url;
}

std::string appPasswordsURL(std::optional<std::string_view> address) {
    return accountPageURL(std::string(kAccountHost) + "/apppasswords", address);
}

std::string twoStepURL(std::optional<std::string_view> address) {
    return accountPageURL(std::string(kAccountHost) + "/signinoptions/twosv", address);
}

// The order of the tests is part of the result, since a reply can match several groups: one with
// both "5.7.14" and "5.7.8" gets the browser advice, not the wrong-password one.
std::optional<std::string> loginAdvice(std::string_view serverText, std::optional<std::string_view> address) {
    const std::string text = text::lowercased(serverText);
    // Used only in the wording, so it isn't checked for validity; a blank address leaves it absent
    // and the sentences are built without a name.
    std::optional<std::string> name;
    if (address) {
        const std::string_view trimmed = text::trimSpacesAndTabs(*address);
        if (!trimmed.empty()) name = std::string(trimmed);
    }

    if (containsAnyOf(text, {"application-specific password required", "5.7.9"})) {
        return "Google wants an app password here, not your Google account password. Create one on the "
               "app-password page and paste the 16 letters.";
    }
    if (containsAnyOf(text, {"not enabled for imap", "imap access is disabled", "imap is disabled"})) {
        return "IMAP is turned off for this account. Turn it on in Gmail \u25B8 Settings \u25B8 Forwarding "
               "and "
               "POP/IMAP, or ask your Google Workspace admin.";
    }
    bool webLogin = text.find("5.7.14") != std::string::npos;
    // The phrases are compared with lower-cased text, so one containing a capital letter would
    // never match.
    for (const auto phrase : LoginRefusal::webLoginPhrases()) {
        if (text.find(phrase) != std::string::npos) webLogin = true;
    }
    if (webLogin) {
        std::string advice =
            "Google blocked this sign-in as unusual and wants you to confirm it in a browser. Sign in to "
            "Gmail";
        if (name) advice += " as " + *name;
        advice +=
            " in your browser, approve any security alert, wait a minute, then choose Test Again. Your app "
            "password is kept.";
        return advice;
    }
    // This group and the next cover refusals that say nothing about the password. They have to
    // come before the credentials group, or a temporary refusal that also mentions failed
    // authentication would tell the user the password was not accepted.
    if (containsAnyOf(text, {"[unavailable]", "temporary system problem"})) {
        return "Google's servers had a temporary problem. This isn't your app password \u2014 it's kept. "
               "Corvane "
               "tries again by itself; you can also choose Test Again in a minute.";
    }
    if (containsAnyOf(text, {"too many", "[inuse]", "[limit]", "4.7.0", "bandwidth limits"})) {
        return "Google is limiting sign-ins for this account right now (too many connections or attempts). "
               "This "
               "isn't your app password \u2014 it's kept. Wait a few minutes; Corvane tries again by itself.";
    }
    // The IMAP response code "[AUTHENTICATIONFAILED]" matches here through its lower-cased name,
    // even when the words after it are unfamiliar.
    if (containsAnyOf(text, {"invalid credentials", "5.7.8", "username and password not accepted",
                             "authenticationfailed"})) {
        std::string advice = "Google didn't accept this app password";
        if (name) advice += " for " + *name;
        advice +=
            ". The usual causes:"
            "\n\u2022 It was created for a different Google account \u2014 the one signed in to your "
            "browser. Use "
            "\u201COpen Google's App-Password Page\u201D here: it opens the page for this address."
            "\n\u2022 This is a work or school (Google Workspace) account and the admin doesn't allow app "
            "passwords."
            "\n\u2022 Advanced Protection is on, or 2-Step Verification uses only security keys \u2014 app "
            "passwords don't work then."
            "\n\u2022 You changed your Google password after creating it, which revokes every app password.";
        return advice;
    }
    // Unrecognised text gets no advice rather than a guess.
    return std::nullopt;
}

// Handles the error kinds whose server text is read here; `CommandFailed` keeps it in `response`,
// the others in `text`. Any other kind gives nothing, so a new kind that carries server text needs
// its own line.
std::optional<std::string> loginAdvice(const MailError& error, std::optional<std::string_view> address) {
    if (const auto* e = error.as<MailError::ProtocolError>()) return loginAdvice(e->text, address);
    if (const auto* e = error.as<MailError::AuthenticationFailed>()) return loginAdvice(e->text, address);
    if (const auto* e = error.as<MailError::TemporarilyRefused>()) return loginAdvice(e->text, address);
    if (const auto* e = error.as<MailError::CommandFailed>()) return loginAdvice(e->response, address);
    return std::nullopt;
}

}  // namespace corvane::GmailAppPassword
