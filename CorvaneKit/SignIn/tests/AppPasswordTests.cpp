/*
 * Checks the help given for Gmail app passwords, from the pasted text to the refused login:
 * cleaning the text, judging whether it can be an app password, building the account-page links
 * for an address, and choosing advice from the server's answer. The functions get all they need as
 * arguments, so the tests are mostly tables of input and expected text and need no network.
 */
#include <gtest/gtest.h>

#include <string>

#include "SignIn/AppPassword.h"
#include "SignIn/GmailAppPassword.h"

using namespace corvane;
using Check = GmailAppPassword::Check;

// Blanks and invisible characters are removed throughout the text for the preset "gmail", but only
// at both ends for other presets or none, since a space inside an ordinary password may belong to
// it.
TEST(AppPassword, Cleaning) {
    struct Case {
        std::string pasted;
        std::optional<std::string_view> preset;
        std::string cleaned;
    };
    // The first row loses a space, a no-break space, a zero-width space and the newline, which
    // leaves the 16 letters. In the "fastmail" row the same kinds of character go from the ends,
    // while the space in "pass word" stays.
    const Case cases[] = {
        {"abcd efgh\u00A0ijkl\u200Bmnop\n", "gmail", "abcdefghijklmnop"},
        {"\u00ADab\u2028c\u2029d\u3000e\u180Ef\u200Cg\u200Dh\u2060i\uFEFF\t", "gmail", "abcdefghi"},
        {" \u200Bpass word\u00A0\r\n", "fastmail", "pass word"},
        {" \u200Bpass word\u00A0\r\n", std::nullopt, "pass word"},
        {"  ab cd  ", "Gmail", "ab cd"},  // only the exact id removes inner spaces
        {"\u200B\u200B", std::nullopt, ""},
        {"", "gmail", ""},
        {"p\xFFq ", std::nullopt, "p\xFFq"},  // bytes that are not UTF-8 are kept as they are
    };
    for (const Case& c : cases) EXPECT_EQ(AppPassword::cleaned(c.pasted, c.preset), c.cleaned) << c.pasted;
}

TEST(GmailAppPassword, Check) {
    // The text is cleaned before it is judged, and `valid` carries the cleaned form, so the caller
    // needn't clean it again.
    EXPECT_EQ(GmailAppPassword::check("abcd efgh ijkl mnop"), Check::valid("abcdefghijklmnop"));
    EXPECT_EQ(GmailAppPassword::check("abcd\u00A0efgh\u00A0ijkl\u00A0mnop"),
              Check::valid("abcdefghijklmnop"));
    // Capital letters are accepted and kept as typed.
    EXPECT_EQ(GmailAppPassword::check("ABCD\u200Befgh\u00ADijkl mnop\n"), Check::valid("ABCDefghijklmnop"));
    // The length is reported only when all that is left after cleaning is letters: 4 + 4 + 4 + 3 =
    // 15.
    EXPECT_EQ(GmailAppPassword::check("abcd efgh ijkl mno"), Check::wrongLength(15));
    EXPECT_EQ(GmailAppPassword::check("a"), Check::wrongLength(1));
    // One digit is enough to rule it out, although the length is 16. The next case shows that only
    // ASCII letters count.
    EXPECT_EQ(GmailAppPassword::check("abcd efgh ijkl mno1"), Check::notAnAppPassword());
    EXPECT_EQ(GmailAppPassword::check("abcd efgh ijkl mn\u00E9p"), Check::notAnAppPassword());
    // Text made only of blanks is `empty`, not a wrong length of 0.
    EXPECT_EQ(GmailAppPassword::check(" \n\t\u2028 "), Check::empty());

    EXPECT_EQ(Check::wrongLength(15).message(), "That's 15 letters. Google app passwords have 16.");
    EXPECT_EQ(Check::wrongLength(1).message(), "That's 1 letter. Google app passwords have 16.");
    EXPECT_EQ(Check::notAnAppPassword().message(),
              "An app password is 16 letters, no digits or symbols. Your Google password won't work here.");
    // Nothing typed yet and a good password both have no message, so the result must be tested
    // before it is shown.
    EXPECT_FALSE(Check::empty().message());
    EXPECT_FALSE(Check::valid("abcdefghijklmnop").message());
}

TEST(GmailAppPassword, AccountPages) {
    // The address is trimmed, and "+" becomes %2B because a plain plus in a query is commonly read
    // as a space. The "@" can stay as it is.
    EXPECT_EQ(GmailAppPassword::appPasswordsURL(" jane+mail@gmail.com\n"),
              "https://myaccount.google.com/apppasswords?authuser=jane%2Bmail@gmail.com");
    EXPECT_EQ(GmailAppPassword::twoStepURL("jane@gmail.com"),
              "https://myaccount.google.com/signinoptions/twosv?authuser=jane@gmail.com");
    // Without a usable address the link still works but names no account. That covers a missing or
    // empty address, text that isn't one, and a domain without a dot.
    EXPECT_EQ(GmailAppPassword::appPasswordsURL(std::nullopt), "https://myaccount.google.com/apppasswords");
    EXPECT_EQ(GmailAppPassword::appPasswordsURL(""), "https://myaccount.google.com/apppasswords");
    EXPECT_EQ(GmailAppPassword::appPasswordsURL("not an address"),
              "https://myaccount.google.com/apppasswords");
    EXPECT_EQ(GmailAppPassword::appPasswordsURL("jane@localhost"),
              "https://myaccount.google.com/apppasswords");
    // An address can never add query items or a fragment.
    EXPECT_EQ(GmailAppPassword::appPasswordsURL("a&x=1#y@example.com"),
              "https://myaccount.google.com/apppasswords?authuser=a%26x%3D1%23y@example.com");
}

TEST(GmailAppPassword, LoginAdvice) {
    const std::string appPassword =
        "Google wants an app password here, not your Google account password. Create one on the app-password "
        "page "
        "and paste the 16 letters.";
    const std::string imapOff =
        "IMAP is turned off for this account. Turn it on in Gmail \u25B8 Settings \u25B8 Forwarding and "
        "POP/IMAP, or "
        "ask your Google Workspace admin.";
    const std::string temporaryProblem =
        "Google's servers had a temporary problem. This isn't your app password \u2014 it's kept. Corvane "
        "tries again "
        "by itself; you can also choose Test Again in a minute.";
    const std::string limiting =
        "Google is limiting sign-ins for this account right now (too many connections or attempts). This "
        "isn't your "
        "app password \u2014 it's kept. Wait a few minutes; Corvane tries again by itself.";
    // Starts with the full stop because it is appended to a sentence that ends either in the
    // address or without one.
    const std::string causes =
        ". The usual causes:\n\u2022 It was created for a different Google account \u2014 the one signed in "
        "to your "
        "browser. Use \u201COpen Google's App-Password Page\u201D here: it opens the page for this "
        "address.\n\u2022 "
        "This is a work or school (Google Workspace) account and the admin doesn't allow app "
        "passwords.\n\u2022 "
        "Advanced Protection is on, or 2-Step Verification uses only security keys \u2014 app passwords "
        "don't work "
        "then.\n\u2022 You changed your Google password after creating it, which revokes every app password.";

    struct Case {
        std::string server;
        // Trimmed before use; a blank address counts as none, and the advice then leaves out "as
        // ..." or "for ...".
        std::optional<std::string_view> address;
        std::optional<std::string> advice;
    };
    // The wording or status code picks the advice, not the [ALERT] tag: three rows carry that tag
    // and get three different answers. An answer that fits no rule gives nothing, so the caller
    // needs a text of its own for that case.
    const Case cases[] = {
        {"534 5.7.9 Application-specific password required.", {}, appPassword},
        {"534 5.7.9 Too many", {}, appPassword},  // the earlier rule wins
        {"NO [ALERT] Your account is not enabled for IMAP use.", {}, imapOff},
        {"NO [ALERT] Please log in via your web browser", " jane@gmail.com\t",
         "Google blocked this sign-in as unusual and wants you to confirm it in a browser. Sign in to Gmail "
         "as "
         "jane@gmail.com in your browser, approve any security alert, wait a minute, then choose Test Again. "
         "Your app "
         "password is kept."},
        {"534 5.7.14 <https://accounts.google.com/>", " \t ",
         "Google blocked this sign-in as unusual and wants you to confirm it in a browser. Sign in to Gmail "
         "in your "
         "browser, approve any security alert, wait a minute, then choose Test Again. Your app password is "
         "kept."},
        {"NO [UNAVAILABLE] Temporary System Problem. Try again later.", {}, temporaryProblem},
        {"NO [ALERT] Too many simultaneous connections. (Failure)", {}, limiting},
        {"454 4.7.0 Cannot authenticate due to a temporary system problem.", {}, temporaryProblem},
        {"NO [AUTHENTICATIONFAILED] Invalid credentials (Failure)", "jane@gmail.com",
         "Google didn't accept this app password for jane@gmail.com" + causes},
        {"535-5.7.8 Username and Password not accepted.", std::nullopt,
         "Google didn't accept this app password" + causes},
        {"NO Something else", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmailAppPassword::loginAdvice(c.server, c.address), c.advice) << c.server;

    // The overload for errors searches the text that came from the server. A failed login, a
    // protocol error, a temporary refusal and a failed command are all searched.
    EXPECT_EQ(GmailAppPassword::loginAdvice(MailError::authenticationFailed("535 5.7.9 x"), std::nullopt),
              appPassword);
    EXPECT_EQ(GmailAppPassword::loginAdvice(MailError::protocolError("5.7.9"), std::nullopt), appPassword);
    EXPECT_EQ(GmailAppPassword::loginAdvice(MailError::temporarilyRefused("[limit]"), std::nullopt),
              limiting);
    // The second argument holds the server's answer, and the marker is found there; the command in
    // the first argument is not what decides.
    EXPECT_EQ(GmailAppPassword::loginAdvice(MailError::commandFailed("AUTH PLAIN <password>", "534 5.7.9 x"),
                                            std::nullopt),
              appPassword);
    EXPECT_FALSE(GmailAppPassword::loginAdvice(MailError::timeout(), std::nullopt));
    // The text holds a known marker, yet this kind of error gives no advice: the case is looked at
    // before the text.
    EXPECT_FALSE(GmailAppPassword::loginAdvice(MailError::notFound("5.7.9"), std::nullopt));
}
