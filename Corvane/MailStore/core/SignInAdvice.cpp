/*
 * Judges a typed password for a provider preset and words what a person reads after a failed
 * sign-in or connection test. The functions keep no state: the preset id picks the provider, and
 * refusal() sorts the error into a kind of login refusal. connectionTestAdvice() tries Gmail's own
 * advice first, then the text for the refusal kind, and falls back to the error's own words.
 * storedProblem() does the same in short for a rejected secret, of which only the server's text is
 * left.
 */
#include "MailStore/core/SignInAdvice.h"

#include "Accounts/AccountPreset.h"
#include "Protocols/LoginRefusal.h"
#include "Protocols/MailErrorText.h"
#include "Protocols/NetworkProblem.h"
#include "SignIn/AppPassword.h"
#include "SignIn/GmailAppPassword.h"
#include "SignIn/SyncFailureKind.h"
#include "Support/Text.h"

namespace corvane::SignInAdvice {

namespace {

// Turns "custom" into no preset, so that password cleaning and the preset lookup don't treat it as
// a provider id. Other ids pass through unchanged.
std::optional<std::string_view> signInKnownPreset(std::optional<std::string_view> presetID) {
    if (presetID && *presetID == "custom") return std::nullopt;
    return presetID;
}

}  // namespace

bool appPasswordWarning(std::string_view password, std::optional<std::string_view> presetID) {
    // Gmail's check gets the password as typed; for other presets it is enough that cleaning
    // leaves something.
    if (presetID == "gmail") return GmailAppPassword::check(password).kind == GmailAppPassword::Check::Kind::valid;
    return !cleanedPassword(password, presetID).empty();
}

std::string cleanedPassword(std::string_view password, std::optional<std::string_view> presetID) {
    return AppPassword::cleaned(password, signInKnownPreset(presetID));
}

std::optional<std::string> gmailPasswordHelp(std::string_view password, std::optional<std::string_view> presetID) {
    if (presetID != "gmail") return std::nullopt;
    return GmailAppPassword::check(password).message();
}

bool isConnectionFailure(const IMAPClientError& error) {
    return syncFailureKind(error) == SyncFailureKind::network;
}

bool isMicrosoftPreset(std::optional<std::string_view> presetID) {
    const auto preset = AccountPreset::withID(presetID);
    return preset && preset->oauthProvider() == OAuthProvider::microsoft;
}

std::optional<LoginRefusal> refusal(const IMAPClientError& error) {
    const MailError* mail = mailErrorOf(error);
    return mail != nullptr ? LoginRefusal::fromError(*mail) : std::nullopt;
}

std::string symbol(const IMAPClientError& error) {
    const auto kind = refusal(error);
    // Refusals other than badCredentials get the clock, webLoginRequired and providerBlocked among
    // them. An error that is no login refusal gets the triangle.
    if (kind && *kind != LoginRefusal::badCredentials) return "clock.arrow.circlepath";
    return "exclamationmark.triangle";
}

std::string storedProblem(std::string_view reason, std::optional<std::string_view> presetID, std::string_view email) {
    if (presetID == "gmail")
        if (auto advice = GmailAppPassword::loginAdvice(reason, text::trimSpacesAndTabs(email))) return *advice;
    // Wraps the bare text in an authentication error so that the wording for live errors serves
    // here too; a reason it has no words for is shown as it is.
    return LoginRefusal::inWords(MailError::authenticationFailed(std::string(reason))).value_or(std::string(reason));
}

std::string connectionTestAdvice(const IMAPClientError& error, std::optional<std::string_view> presetID,
                                 std::string_view email, bool usesMicrosoftSignIn,
                                 std::optional<TLSCertificateInspector::MailProtocol> failedServer) {
    std::string base = MailErrorText::message(error);
    // Only a failed TLS set-up is reworded to name the server, and only if the caller knows which
    // one failed. Other transport errors keep the general message.
    if (const auto* transport = std::get_if<TransportError>(&error); transport != nullptr && failedServer) {
        if (const auto problem = NetworkProblem::fromError(*transport);
            problem && problem->kind == NetworkProblem::Kind::tlsFailed) {
            base = problem->message(*failedServer == TLSCertificateInspector::MailProtocol::imap ? "IMAP server"
                                                                                                  : "SMTP server");
        }
    }
    const MailError* mail = mailErrorOf(error);
    // Comes before the refusal kinds, so Gmail's advice wins over the general texts below and is
    // returned without the bracketed server words.
    if (presetID == "gmail" && mail != nullptr) {
        if (auto advice = GmailAppPassword::loginAdvice(*mail, text::trimSpacesAndTabs(email))) return *advice;
    }
    const auto kind = refusal(error);
    if (!kind) return base;
    // The advice below says what the refusal means; the brackets hold what the server said.
    std::string said = base;
    // A kind is found only when there is a mail error, so mail is not null from here on.
    const auto* refused = mail->as<MailError::AuthenticationFailed>();
    const auto* busy = mail->as<MailError::TemporarilyRefused>();
    // The server's reply replaces the error's message in the brackets only when LoginRefusal has
    // its own wording for this error and the reply still holds words; otherwise the brackets keep
    // base.
    if (const std::string& reply = refused ? refused->text : busy ? busy->text : base; LoginRefusal::inWords(*mail))
        if (std::string words = LoginRefusal::serverWords(reply); !words.empty()) said = std::move(words);
    const auto preset = AccountPreset::withID(signInKnownPreset(presetID));
    switch (*kind) {
    case LoginRefusal::temporary:
        return "The server is limiting or refusing sign-ins for a moment. This isn't your password \u2014 it's kept, "
               "and Corvane tries again by itself. (" + said + ")";
    case LoginRefusal::webLoginRequired:
        return (preset ? preset->name : std::string("Your provider")) +
               " wants you to confirm this sign-in in a browser. Sign in to webmail once, approve any security "
               "alert, then choose Test Again. (" + said + ")";
    case LoginRefusal::providerBlocked:
        if (usesMicrosoftSignIn || isMicrosoftPreset(presetID))
            return "Microsoft accepted the sign-in, but the mailbox refused IMAP or SMTP. Your organisation may have "
                   "turned them off for your account. (" + said + ")";
        return "The server doesn't allow this kind of sign-in for your account \u2014 IMAP or SMTP may be turned off "
               "in its settings. (" + said + ")";
    case LoginRefusal::badCredentials:
        // Must come before the "outlook" case: an Outlook account already using Microsoft sign-in
        // would otherwise be told that it needs Microsoft sign-in.
        if (usesMicrosoftSignIn)
            return "Microsoft accepted your sign-in, but the mailbox refused IMAP or SMTP. Your organisation may have "
                   "turned them off for your account.";
        if (presetID == "outlook")
            return "Outlook.com, Hotmail and Live accounts no longer accept passwords for mail apps; they need "
                   "Microsoft sign-in. (" + said + ")";
        // Only presets with an app-password page get this text. For others, and for "custom", the
        // error's own words are all there is to say.
        if (preset && preset->appPasswordURL)
            return preset->name + " didn't accept the username or password. Check the address and use an app "
                                  "password from " + preset->name + ", not your account password. (" + said + ")";
        return base;
    }
    return base;
}

}  // namespace corvane::SignInAdvice
