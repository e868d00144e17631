#include "MailStore/core/SignInAdvice.h"

#include "Accounts/AccountPreset.h"
#include "Protocols/LoginRefusal.h"
#include "Protocols/MailErrorText.h"
#include "Protocols/TransportError.h"
#include "SignIn/AppPassword.h"
#include "SignIn/GmailAppPassword.h"
#include "Support/Text.h"

namespace corvane::SignInAdvice {

bool appPasswordWarning(std::string_view password, const std::optional<std::string>& presetID) {
    if (presetID == "gmail") return GmailAppPassword::check(password).kind == GmailAppPassword::Check::Kind::valid;
    std::optional<std::string_view> preset;
    if (presetID && *presetID != "custom") preset = *presetID;
    return !AppPassword::cleaned(password, preset).empty();
}

std::string connectionTestAdvice(const TransportError& error, const std::optional<std::string>& presetID,
                                 std::string_view email, bool usesMicrosoftSignIn) {
    const std::string text = MailErrorText::message(error);
    const auto* mail = std::get_if<MailError>(&error.value());
    if (presetID == "gmail" && mail)
        if (auto advice = GmailAppPassword::loginAdvice(*mail, text::trimWhitespace(email))) return *advice;
    const auto preset = AccountPreset::withID(presetID ? std::optional<std::string_view>(*presetID) : std::nullopt);
    const auto refusal = mail ? LoginRefusal::fromError(*mail) : std::nullopt;
    if (!refusal) return text;
    const std::string quoted = " (" + text + ")";
    switch (*refusal) {
    case LoginRefusal::temporary:
        return "The server is limiting or refusing sign-ins for a moment. This isn't your password \u2014 it's kept, "
               "and Corvane tries again by itself." + quoted;
    case LoginRefusal::webLoginRequired:
        return (preset ? preset->name : std::string("Your provider")) +
               " wants you to confirm this sign-in in a browser. Sign in to webmail once, approve any security "
               "alert, then choose Test Again." + quoted;
    case LoginRefusal::providerBlocked:
        if (usesMicrosoftSignIn || (preset && (preset->id == "outlook" || preset->id == "microsoft365")))
            return "Microsoft accepted the sign-in, but the mailbox refused IMAP or SMTP. Your organisation may have "
                   "turned them off for your account." + quoted;
        return "The server doesn't allow this kind of sign-in for your account \u2014 IMAP or SMTP may be turned off "
               "in its settings." + quoted;
    case LoginRefusal::badCredentials:
        if (usesMicrosoftSignIn)
            return "Microsoft accepted your sign-in, but the mailbox refused IMAP or SMTP. Your organisation may have "
                   "turned them off for your account.";
        if (!preset) return text;
        if (preset->id == "outlook")
            return "Outlook.com, Hotmail and Live accounts no longer accept passwords for mail apps; they need "
                   "Microsoft sign-in." + quoted;
        if (preset->appPasswordURL)
            return preset->name + " didn't accept the username or password. Check the address and use an app "
                   "password from " + preset->name + ", not your account password." + quoted;
        return text;
    }
    return text;
}

}  // namespace corvane::SignInAdvice
