// The set-up's password verdict per preset and its advice after a failed connection test.
#include <gtest/gtest.h>

#include "MailStore/core/SignInAdvice.h"
#include "Protocols/MailErrorText.h"
#include "Protocols/TransportError.h"

namespace corvane {
namespace {

// The result is compared with `acceptable`, so true from appPasswordWarning stands for a password
// that may be used.
TEST(SignInAdviceTest, PasswordVerdictByPreset) {
    struct Case {
        std::string password;
        std::optional<std::string> preset;
        bool acceptable;
    };
    // Gmail's rule counts letters without the spaces: four groups of four make 16 and pass, 12
    // don't. Other presets, or none, take any password that isn't blank, so " x " passes and three
    // spaces fail.
    const std::vector<Case> cases{
        {"abcd efgh ijkl mnop", "gmail", true},
        {"abcdefghijkl", "gmail", false},
        {"   ", "custom", false},
        {" x ", "custom", true},
        {"secret", std::nullopt, true},
        {"", "yahoo", false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(SignInAdvice::appPasswordWarning(test.password, test.preset), test.acceptable) << test.password;
}

TEST(SignInAdviceTest, AdviceByRefusalAndPreset) {
    const TransportError refused{MailError::authenticationFailed("[AUTHENTICATIONFAILED] Invalid credentials")};
    const TransportError slowDown{MailError::temporarilyRefused("[UNAVAILABLE] Try later")};
    const TransportError browser{MailError::authenticationFailed("[ALERT] Please log in via your web browser")};
    const TransportError network{std::make_error_code(std::errc::connection_refused)};
    // Used where the advice must equal the error's general text, so those rows follow a change of
    // wording in MailErrorText by themselves.
    const auto m = [](const TransportError& error) { return MailErrorText::message(error); };
    struct Case {
        // The rows point at the errors above, because one refusal is tried with several presets;
        // the errors outlive the table.
        const TransportError* error;
        std::optional<std::string> preset;
        bool microsoft;
        std::string advice;
    };
    // The same refusal gives four kinds of text: general words, Microsoft's when the flag is set
    // even without a preset, and those of Outlook and Yahoo. The bracketed code is dropped from
    // the server's words, so "[ALERT] Please log in" ends as "(Please log in ...)". A refused
    // connection keeps its own message even with the yahoo preset, since the password played no
    // part in it.
    const std::vector<Case> cases{
        // Without a provider's advice the error's own words are the advice: what the refusal means,
        // then what the server said, without its protocol.
        {&refused, std::nullopt, false, "The server didn't accept the username or password. (Invalid credentials)"},
        {&refused, "custom", false, m(refused)},
        {&refused, std::nullopt, true,
         "Microsoft accepted your sign-in, but the mailbox refused IMAP or SMTP. Your organisation may have turned "
         "them off for your account."},
        {&refused, "outlook", false,
         "Outlook.com, Hotmail and Live accounts no longer accept passwords for mail apps; they need Microsoft "
         "sign-in. (Invalid credentials)"},
        {&refused, "yahoo", false,
         "Yahoo didn't accept the username or password. Check the address and use an app password from Yahoo, not "
         "your account password. (Invalid credentials)"},
        {&slowDown, std::nullopt, false,
         "The server is limiting or refusing sign-ins for a moment. This isn't your password \u2014 it's kept, and "
         "Corvane tries again by itself. (Try later)"},
        {&browser, std::nullopt, false,
         "Your provider wants you to confirm this sign-in in a browser. Sign in to webmail once, approve any "
         "security alert, then choose Test Again. (Please log in via your web browser)"},
        {&network, "yahoo", false, m(network)},
    };
    for (const auto& test : cases)
        EXPECT_EQ(SignInAdvice::connectionTestAdvice(*test.error, test.preset, "me@example.test", test.microsoft),
                  test.advice)
            << test.preset.value_or("-");
}

// Gives a MailError the type that connectionTestAdvice and symbol take, which keeps the table rows
// short.
IMAPClientError refused(MailError error) { return TransportError(std::move(error)); }

TEST(SignInAdviceTest, NamesTheProviderAndSeparatesWaitingFromFixing) {
    struct Case {
        IMAPClientError error;
        const char* preset;
        const char* opening;
        const char* symbol;
    };
    // Only the temporary refusal gets the clock symbol, as waiting is the cure there; the other
    // rows get the warning triangle. "NO [AUTHENTICATIONFAILED]" is stripped from a refused
    // sign-in, while a failed LIST keeps its "BAD [SERVERBUG]" as sent.
    const Case cases[] = {
        {refused(MailError::authenticationFailed("Invalid credentials")), "icloud", "iCloud didn't accept",
         "exclamationmark.triangle"},
        {refused(MailError::authenticationFailed("Invalid credentials")), "outlook",
         "Outlook.com, Hotmail and Live accounts no longer accept passwords", "exclamationmark.triangle"},
        {refused(MailError::temporarilyRefused("[UNAVAILABLE] try later")), "fastmail",
         "The server is limiting or refusing sign-ins for a moment.", "clock.arrow.circlepath"},
        // Without a provider's advice the person reads what the refusal means, then the server's
        // own words without its protocol.
        {refused(MailError::authenticationFailed("NO [AUTHENTICATIONFAILED] Authentication failed.")), "custom",
         "The server didn't accept the username or password. (Authentication failed.)", "exclamationmark.triangle"},
        {refused(MailError::commandFailed("LIST", "BAD [SERVERBUG] Internal error")), "custom",
         "LIST failed: BAD [SERVERBUG] Internal error", "exclamationmark.triangle"},
        {refused(MailError::connectionClosed()), "custom", "The connection to the mail server was lost.",
         "exclamationmark.triangle"},
    };
    for (const auto& c : cases) {
        const auto text = SignInAdvice::connectionTestAdvice(c.error, c.preset, "ann@example.org", false);
        // rfind with position 0 can match only at the start, so this is a prefix test: the words
        // after the opening are free to change, and a failure prints the whole text.
        EXPECT_EQ(text.rfind(c.opening, 0), 0U) << text;
        EXPECT_EQ(SignInAdvice::symbol(c.error), c.symbol);
    }
}

// A TLS set-up that failed for another reason than the certificate says which of the two servers
// typed in it was; without the server known it speaks of the mail server.
TEST(SignInAdviceTest, AFailedSecureConnectionNamesItsServer) {
    TransportError::TLSFailure handshake;
    // The detail is in none of the expected texts: the person reads which server failed, not the
    // TLS library's words.
    handshake.detail = "wrong version number";
    const IMAPClientError error = TransportError(handshake);
    using Server = TLSCertificateInspector::MailProtocol;
    // The server is the last argument of connectionTestAdvice and may be left out, as the tests
    // above do; nullopt gives the neutral "mail server".
    const std::pair<std::optional<Server>, const char*> cases[] = {
        {Server::imap, "A secure connection to the IMAP server couldn't be established."},
        {Server::smtp, "A secure connection to the SMTP server couldn't be established."},
        {std::nullopt, "A secure connection to the mail server couldn't be established."},
    };
    for (const auto& [server, text] : cases)
        EXPECT_EQ(SignInAdvice::connectionTestAdvice(error, "custom", "ann@example.org", false, server), text);
    // Other failures keep their own words.
    EXPECT_EQ(SignInAdvice::connectionTestAdvice(refused(MailError::connectionClosed()), "custom", "ann@example.org",
                                                 false, Server::smtp),
              "The connection to the mail server was lost.");
}

// The wizard and the account form clean and check a typed password by these rules alone.
TEST(SignInAdviceTest, PasswordCleaningAndGmailHelpByPreset) {
    struct Case {
        std::string password;
        std::optional<std::string> preset;
        std::string cleaned;
        bool gmailHelp;
    };
    // Gmail loses every space, the other presets only those at the ends, since a space inside may
    // belong to the password: " pass word " becomes "pass word". Help appears for Gmail at 8
    // letters and not at 16; the other presets show none for the same kind of input.
    const std::vector<Case> cases{
        {" abcd efgh ijkl mnop ", "gmail", "abcdefghijklmnop", false},
        {"abcd efgh", "gmail", "abcdefgh", true},
        {" pass word ", "custom", "pass word", false},
        {" pass word ", "yahoo", "pass word", false},
        {" pass word ", std::nullopt, "pass word", false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(SignInAdvice::cleanedPassword(test.password, test.preset), test.cleaned) << test.password;
        // Only the presence of the help is checked, so its wording can change without touching
        // this table.
        EXPECT_EQ(SignInAdvice::gmailPasswordHelp(test.password, test.preset).has_value(), test.gmailHelp)
            << test.password;
    }
}

}  // namespace
}  // namespace corvane
