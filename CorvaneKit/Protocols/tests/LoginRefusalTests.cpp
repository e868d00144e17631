/*
 * Checks how a sign-in refusal, given as server text or as a MailError, is sorted into one of four
 * kinds, and what follows from each kind. Tables pair an answer with the kind it must give:
 * classify() takes IMAP-style text or an SMTP code already split from its text,
 * classifySmtpReply() takes a whole reply line, and fromError() starts from the error's type. The
 * kind then settles which error mailError() raises, how long retryDelay() waits and which sentence
 * inWords() builds for MailErrorText to show. The tests share no state, so their order doesn't
 * matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Protocols/LoginRefusal.h"
#include "Protocols/MailErrorText.h"

using namespace corvane;

namespace {

// One row of the tables below: an answer worded as a server sends it, and the kind it must be
// sorted into. It is an aggregate, so rows are written as plain braces.
struct Answer {
    const char* text;
    LoginRefusal::Value kind;
};

}  // namespace

// Refusals of IMAP LOGIN and AUTHENTICATE as servers send them (the tagged line after its tag).
TEST(LoginRefusal, IMAPServerAnswers) {
    // A known code in brackets decides when it opens the text, with or without NO or BAD in front.
    // ALERT says nothing about the kind, so its rows cover all four kinds and the wording settles
    // each: "Too many simultaneous connections" is temporary, "not enabled for IMAP use" is
    // providerBlocked. A WEBALERT counts even with words before it, as in the row that opens with
    // "NO Login refused".
    const Answer answers[] = {
        // Dovecot
        {"NO [AUTHENTICATIONFAILED] Authentication failed.", LoginRefusal::badCredentials},
        {"[AUTHENTICATIONFAILED] Authentication failed.", LoginRefusal::badCredentials},
        {"NO [UNAVAILABLE] Temporary authentication failure. [mail:2025-01-01 10:00:00]",
         LoginRefusal::temporary},
        {"NO [CONTACTADMIN] Account is disabled.", LoginRefusal::providerBlocked},
        {"NO [AUTHORIZATIONFAILED] Authorization failed.", LoginRefusal::badCredentials},
        {"NO [EXPIRED] Password expired.", LoginRefusal::badCredentials},
        {"NO [PRIVACYREQUIRED] Plaintext authentication disallowed on non-secure (SSL/TLS) connections.",
         LoginRefusal::providerBlocked},
        {"NO [INUSE] Mailbox is locked, try later.", LoginRefusal::temporary},
        {"NO [LIMIT] Too many invalid IMAP commands.", LoginRefusal::temporary},
        {"NO [SERVERBUG] Internal error occurred.", LoginRefusal::temporary},
        {"BAD [AUTHENTICATIONFAILED] bad", LoginRefusal::badCredentials},
        // Gmail
        {"NO [AUTHENTICATIONFAILED] Invalid credentials (Failure)", LoginRefusal::badCredentials},
        {"NO [ALERT] Please log in via your web browser: "
         "https://support.google.com/mail/accounts/answer/78754 (Failure)",
         LoginRefusal::webLoginRequired},
        {"NO [ALERT] Application-specific password required: "
         "https://support.google.com/accounts/answer/185833 "
         "(Failure)",
         LoginRefusal::badCredentials},
        {"NO [ALERT] Too many simultaneous connections. (Failure)", LoginRefusal::temporary},
        {"NO [ALERT] Your account is not enabled for IMAP use. Please visit your Gmail settings page and "
         "enable your "
         "account for IMAP access. (Failure)",
         LoginRefusal::providerBlocked},
        {"NO [WEBALERT https://accounts.google.com/ContinueSignIn?sarp=1] Web login required.",
         LoginRefusal::webLoginRequired},
        {"NO Login refused, see [WEBALERT https://example.com]", LoginRefusal::webLoginRequired},
        // Microsoft
        {"NO AUTHENTICATE failed.", LoginRefusal::badCredentials},
        {"BAD User is authenticated but not connected.", LoginRefusal::providerBlocked},
        {"NO LOGIN failed. IMAP access is DISABLED for this mailbox.", LoginRefusal::providerBlocked},
        // Yahoo and AOL
        {"NO [AUTHENTICATIONFAILED] LOGIN Invalid credentials", LoginRefusal::badCredentials},
        {"NO [UNAVAILABLE] LOGIN failure. Server error--please try again after some time. Error code "
         "TEMPORARY_ERROR",
         LoginRefusal::temporary},
        // Codes only count when they open the text; the phrases decide otherwise.
        {"Login failed [AUTHENTICATIONFAILED] sorry", LoginRefusal::badCredentials},
        {"Sorry [UNAVAILABLE] later", LoginRefusal::temporary},
        {"NO [ALERT] Please verify your account at https://example.com", LoginRefusal::webLoginRequired},
        {"NO Too many login failures", LoginRefusal::temporary},
        {"NO Authentication failed", LoginRefusal::badCredentials},
        {"", LoginRefusal::badCredentials},
        // The sign-in texts raised when a Microsoft account's token cannot be had.
        {"Microsoft sign-in isn't set up in this build of Corvane.", LoginRefusal::providerBlocked},
        {"Microsoft rejected Corvane's app registration. invalid_client", LoginRefusal::providerBlocked},
    };
    // EXPECT_EQ goes on after a mismatch, so one run lists every row that fails. The streamed text
    // tells which row it was, as the kinds alone would not.
    for (const Answer& answer : answers)
        EXPECT_EQ(LoginRefusal::classify(answer.text), answer.kind) << answer.text;
}

// Refusals of SMTP AUTH: whole reply lines (code, enhanced status code per RFC 3463, text).
TEST(LoginRefusal, SMTPServerAnswers) {
    // The reply code, the enhanced code and the words all weigh in. The enhanced code has to be
    // compared whole: 5.7.8 stays badCredentials although its text says "reason unavailable",
    // while 5.7.80 is another code and its "service unavailable" makes it temporary. A hyphen
    // after the reply code, as in the lines of a multi-line reply, changes nothing. Four digits,
    // as in 5355, are no reply code.
    const Answer answers[] = {
        // Postfix with Dovecot SASL
        {"535 5.7.8 Error: authentication failed: authentication failure", LoginRefusal::badCredentials},
        // Postfix's text when Dovecot gives no reason: a wrong password, not a busy server.
        {"535 5.7.8 Error: authentication failed: (reason unavailable)", LoginRefusal::badCredentials},
        {"535 5.7.80 service unavailable", LoginRefusal::temporary},
        {"454 4.7.0 Temporary authentication failure", LoginRefusal::temporary},
        {"421 4.7.0 Try again later, closing connection. (EHLO)", LoginRefusal::temporary},
        {"421", LoginRefusal::temporary},
        {"  535  ", LoginRefusal::badCredentials},
        // Gmail
        {"535 5.7.8 Username and Password not accepted. For more information, go to",
         LoginRefusal::badCredentials},
        {"535-5.7.8 Username and Password not accepted. For more information, go to",
         LoginRefusal::badCredentials},
        {"534 5.7.9 Application-specific password required. Learn more at", LoginRefusal::badCredentials},
        {"534-5.7.9 Application-specific password required. Learn more at", LoginRefusal::badCredentials},
        {"534 5.7.14 <https://accounts.google.com/signin/continue?sarp=1> Please log in via your web browser "
         "and",
         LoginRefusal::webLoginRequired},
        {"534 5.7.14 Please go to the web", LoginRefusal::webLoginRequired},
        {"454 4.7.0 Too many login attempts, please try again later.", LoginRefusal::temporary},
        // Microsoft 365
        {"535 5.7.139 Authentication unsuccessful, SmtpClientAuthentication is disabled for the Tenant.",
         LoginRefusal::providerBlocked},
        {"535-5.7.139 Authentication unsuccessful, the request did not meet the criteria",
         LoginRefusal::providerBlocked},
        {"535 5.7.3 Authentication unsuccessful", LoginRefusal::badCredentials},
        {"535 5.7.139 Authentication unsuccessful, basic authentication is disabled.",
         LoginRefusal::providerBlocked},
        // Yahoo
        {"535 5.7.0 (#AUTH005) Too many bad auth attempts.", LoginRefusal::temporary},
        {"554 5.7.0 Service unavailable", LoginRefusal::temporary},
        // No usable code: read as IMAP-style text.
        {"5355 oops", LoginRefusal::badCredentials},
        {"Authentication failed", LoginRefusal::badCredentials},
    };
    for (const Answer& answer : answers) {
        // The whole line goes in, so this covers splitting off the code as well as choosing the
        // kind: "  535  " has to lose its blanks, and "421" has to do without any text after it.
        EXPECT_EQ(LoginRefusal::classifySmtpReply(answer.text), answer.kind) << answer.text;
    }
    // This overload takes a code already cut from the line, with the text still carrying its
    // leading blank. The enhanced code 5.7.14 outweighs 535, which on its own means badCredentials
    // in the table above.
    EXPECT_EQ(LoginRefusal::classify(535, " 5.7.14 x"), LoginRefusal::webLoginRequired);
    // These words say nothing, so the code has to decide: replies that start with 4 are passing
    // conditions in SMTP.
    EXPECT_EQ(LoginRefusal::classify(450, " whatever"), LoginRefusal::temporary);
    // A permanent code with no telling words falls back to badCredentials, not to providerBlocked.
    EXPECT_EQ(LoginRefusal::classify(550, " whatever"), LoginRefusal::badCredentials);
}

// The code is the first word in the brackets, and the brackets must open the text apart from
// blanks and a leading "no" or "bad". The input here is lower-case, and the result is expected in
// the same case.
TEST(LoginRefusal, ResponseCode) {
    EXPECT_EQ(LoginRefusal::responseCode("no [authenticationfailed] x"), "authenticationfailed");
    // Blanks and tabs before the status word and blanks inside the brackets are skipped. What
    // follows the first word is dropped, so the web address after webalert is not part of the
    // code.
    EXPECT_EQ(LoginRefusal::responseCode(" \tbad [  webalert  https://x ] y"), "webalert");
    EXPECT_EQ(LoginRefusal::responseCode("[unavailable]"), "unavailable");
    // Brackets that hold nothing but blanks give no value rather than an empty code, so a caller
    // has one kind of absence to test for.
    EXPECT_FALSE(LoginRefusal::responseCode("no []"));
    EXPECT_FALSE(LoginRefusal::responseCode("no [   ]"));
    // Without a closing bracket there is no telling where the code ends, so none is reported.
    EXPECT_FALSE(LoginRefusal::responseCode("no [open"));
    // A word between the status and the bracket makes the bracket ordinary text.
    EXPECT_FALSE(LoginRefusal::responseCode("no such [code]"));
    EXPECT_FALSE(LoginRefusal::responseCode("plain text"));
}

// The error's type counts as well as its text, so the same words can give a kind in one error and
// none in another.
TEST(LoginRefusal, ErrorsAndTheirKinds) {
    EXPECT_EQ(LoginRefusal::fromError(MailError::authenticationFailed("NO [AUTHENTICATIONFAILED] x")),
              LoginRefusal::badCredentials);
    // In a server's answer "Too many" means temporary, as in "NO Too many login failures" above.
    // In this sentence about a sign-in token it must not count, or a credentials problem would
    // pass for a busy server.
    EXPECT_EQ(LoginRefusal::fromError(MailError::authenticationFailed(
                  "This account signs in with a sign-in token, not a password. Too many.")),
              LoginRefusal::badCredentials);
    // Having no mechanism in common is nothing a new password could cure, so it counts as
    // providerBlocked although the text holds no server code.
    EXPECT_EQ(
        LoginRefusal::fromError(MailError::authenticationFailed("Server offers no supported mechanism")),
        LoginRefusal::providerBlocked);
    // An error's text may come from either protocol. This one opens with an SMTP reply code and is
    // read by those rules; 5.7.139 has to decide, since "x" says nothing.
    EXPECT_EQ(LoginRefusal::fromError(MailError::authenticationFailed("535 5.7.139 x")),
              LoginRefusal::providerBlocked);
    EXPECT_EQ(LoginRefusal::fromError(MailError::temporarilyRefused("454 4.7.0 busy")),
              LoginRefusal::temporary);
    EXPECT_EQ(LoginRefusal::fromError(MailError::temporarilyRefused("NO [UNAVAILABLE] x")),
              LoginRefusal::temporary);
    // A time-out is no answer from the server, so there is no refusal to sort.
    EXPECT_FALSE(LoginRefusal::fromError(MailError::timeout()));
    // The text carries a refusal code, yet a protocolError is no refusal whatever its words are.
    EXPECT_FALSE(LoginRefusal::fromError(MailError::protocolError("NO [AUTHENTICATIONFAILED]")));

    // The error a client raises carries the kind back.
    for (const auto kind : {LoginRefusal::badCredentials, LoginRefusal::temporary,
                            LoginRefusal::webLoginRequired, LoginRefusal::providerBlocked}) {
        // Each kind needs a sample that can be told from the others by its text. A kind added to
        // the loop without a branch here would get the badCredentials sample and fail the round
        // trip below.
        const std::string text =
            kind == LoginRefusal::webLoginRequired  ? "534 5.7.14 Please log in via your web browser"
            : kind == LoginRefusal::temporary       ? "454 4.7.0 Too many login attempts"
            : kind == LoginRefusal::providerBlocked ? "NO LOGIN failed. IMAP access is disabled"
                                                    : "NO [AUTHENTICATIONFAILED] Invalid credentials";
        const MailError error = LoginRefusal(kind).mailError(text);
        // Two error types stand for four kinds. webLoginRequired goes with temporary into
        // TemporarilyRefused, so a confirmation still to be made in a browser is not raised as a
        // failed authentication.
        const bool blocksAccount =
            kind == LoginRefusal::badCredentials || kind == LoginRefusal::providerBlocked;
        EXPECT_EQ(error.is<MailError::AuthenticationFailed>(), blocksAccount) << text;
        EXPECT_EQ(error.is<MailError::TemporarilyRefused>(), !blocksAccount) << text;
        // The type alone narrows the kind to two, so the error has to keep enough of the server's
        // text to settle the rest. For example, temporary becomes TemporarilyRefused with "454
        // 4.7.0 Too many login attempts", and those words lead back to temporary rather than
        // webLoginRequired.
        EXPECT_EQ(LoginRefusal::fromError(error), kind) << text;
    }

    EXPECT_TRUE(LoginRefusal::isBadCredentials(MailError::authenticationFailed("535 5.7.8 x")));
    // The same words as above in the other error type: 5.7.8 reads as a wrong password, but a
    // TemporarilyRefused must not be reported as one.
    EXPECT_FALSE(LoginRefusal::isBadCredentials(MailError::temporarilyRefused("535 5.7.8 x")));
    // The delay depends on the kind and not on the error type alone: both errors here are
    // TemporarilyRefused, but a plain 421 waits 30 seconds and the web login of 5.7.14 waits 10.
    EXPECT_EQ(LoginRefusal::retryDelay(MailError::temporarilyRefused("421")), std::chrono::seconds(30));
    EXPECT_EQ(LoginRefusal::retryDelay(MailError::temporarilyRefused("534 5.7.14 x")),
              std::chrono::seconds(10));
    // Errors without a waiting time give no value. Zero seconds would be a different answer,
    // namely to try again at once.
    EXPECT_FALSE(LoginRefusal::retryDelay(MailError::authenticationFailed("535 5.7.8 x")));
    EXPECT_FALSE(LoginRefusal::retryDelay(MailError::connectionClosed()));
}

TEST(LoginRefusal, RawValues) {
    // The raw value is the kind's name in exact case; a single capital letter off gives nothing
    // instead of a near match.
    EXPECT_EQ(LoginRefusal::fromRawValue("webLoginRequired"), LoginRefusal::webLoginRequired);
    EXPECT_FALSE(LoginRefusal::fromRawValue("WebLoginRequired"));
    EXPECT_EQ(LoginRefusal(LoginRefusal::providerBlocked).rawValue(), "providerBlocked");
    // The lengths are fixed here, so adding a phrase to a list or dropping one fails this test
    // until the count is changed with it.
    EXPECT_EQ(LoginRefusal::webLoginPhrases().size(), 7u);
    EXPECT_EQ(LoginRefusal::providerBlockPhrases().size(), 11u);
    EXPECT_EQ(LoginRefusal::temporaryPhrases().size(), 12u);
}

// A refusal reads as what it means, then the server's words without its protocol; Corvane's own
// texts and errors that aren't refusals are left as they are.
TEST(LoginRefusal, ARefusalInWords) {
    // words is nullopt where inWords() must decline and leave the wording to its caller.
    struct Row {
        MailError error;
        std::optional<std::string> words;
    };
    // Each sentence is the meaning of the kind plus the server's words in parentheses, once the
    // status word, the bracketed code and the SMTP numbers are cut. Where the cut leaves nothing,
    // as for a bare "NO [AUTHENTICATIONFAILED]", the parentheses go too. The commandFailed row has
    // the very text of the first row and still gives nothing, because its type is no refusal.
    const Row rows[] = {
        {MailError::authenticationFailed("NO [AUTHENTICATIONFAILED] Authentication failed."),
         "The server didn't accept the username or password. (Authentication failed.)"},
        {MailError::authenticationFailed("[AUTHENTICATIONFAILED] Invalid credentials (Failure)"),
         "The server didn't accept the username or password. (Invalid credentials (Failure))"},
        {MailError::authenticationFailed("535 5.7.8 Error: authentication failed: UGFzc3dvcmQ6"),
         "The server didn't accept the username or password. (Error: authentication failed: UGFzc3dvcmQ6)"},
        {MailError::authenticationFailed("NO [ALERT] IMAP access is disabled for your account"),
         "The server doesn't allow this kind of sign-in for your account. (IMAP access is disabled for your account)"},
        {MailError::temporarilyRefused("NO [UNAVAILABLE] Too many logins, try again later"),
         "The server is refusing sign-ins for a moment. (Too many logins, try again later)"},
        {MailError::temporarilyRefused("NO [WEBALERT https://accounts.example/confirm] Web login required"),
         "The server wants this sign-in confirmed in a browser. (Web login required)"},
        {MailError::authenticationFailed("NO [AUTHENTICATIONFAILED]"), "The server didn't accept the username or password."},
        {MailError::authenticationFailed("Password needed. Enter it again in Settings \u25B8 Accounts."), std::nullopt},
        {MailError::commandFailed("LOGIN", "NO [AUTHENTICATIONFAILED] Authentication failed."), std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(LoginRefusal::inWords(row.error), row.words) << row.error.errorDescription();
    // What the person reads of such a failure, wherever it is shown.
    const MailError refused = MailError::authenticationFailed("NO [AUTHENTICATIONFAILED] Authentication failed.");
    EXPECT_EQ(MailErrorText::message(refused), "The server didn't accept the username or password. (Authentication failed.)");
    // Wrapping the error in a TransportError must not change the sentence, so a failure reads the
    // same from either layer.
    EXPECT_EQ(MailErrorText::message(TransportError(refused)), MailErrorText::message(refused));
    // inWords() declines texts of this sort, so message() falls back to its "Sign-in failed: "
    // prefix with the text unchanged.
    EXPECT_EQ(MailErrorText::message(MailError::authenticationFailed("Password needed.")), "Sign-in failed: Password needed.");
}
