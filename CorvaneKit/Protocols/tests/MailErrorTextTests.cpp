/*
 * Checks the sentence and the short title a person sees when a mail operation fails. MailErrorText
 * takes a MailError or a std::error_code, and NetworkProblem sorts socket errors into kinds with a
 * wording of their own. Strings are compared in full, so a change of wording has to be made here
 * too.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "MIME/MailError.h"
#include "Protocols/MailErrorText.h"
#include "Protocols/NetworkProblem.h"

namespace corvane {
namespace {

TEST(MailErrorText, SentencesAndTitlesOfMailErrors) {
    struct Case {
        MailError error;
        std::string message;
        std::string title;
    };
    // The two protocolError rows differ only in their text: a closed session counts as a lost
    // connection in sentence and title alike, while other text is quoted to the person. A time-out
    // and a closed connection share the title "Can't connect" but not the sentence.
    const Case cases[] = {
        {MailError::protocolError("Server closed session: bye"), "The connection to the mail server was lost.",
         "Can't connect"},
        {MailError::protocolError("garbage"), "Unexpected server response: garbage", "Can't sync"},
        {MailError::timeout(), "The mail server didn't respond in time.", "Can't connect"},
        {MailError::connectionClosed(), "The connection to the mail server was lost.", "Can't connect"},
        {MailError::tlsUnavailable(), "The server does not support STARTTLS.", "Can't sync"},
        {MailError::plaintextAfterSTARTTLS(), MailError::plaintextAfterSTARTTLS().errorDescription(), "Can't sync"},
        {MailError::temporarilyRefused("busy"), "The server is temporarily refusing sign-in: busy", "Server busy"},
        {MailError::authenticationFailed("no"), "Sign-in failed: no", "Sign-in failed"},
        {MailError::notFound("Gone."), "Gone.", "Can't sync"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MailErrorText::message(c.error), c.message) << c.message;
        EXPECT_EQ(MailErrorText::shortTitle(c.error), c.title) << c.message;
    }
}

TEST(MailErrorText, SocketErrorsByErrno) {
    // errno values belong to the system category; the same number in another category would be
    // another error.
    auto code = [](int e) { return std::error_code(e, std::system_category()); };
    EXPECT_EQ(MailErrorText::message(code(ECONNREFUSED)),
              "The mail server refused the connection. Check the server name and port.");
    EXPECT_EQ(MailErrorText::shortTitle(code(ECONNREFUSED)), "Can't connect");
    EXPECT_EQ(NetworkProblem::fromError(code(ECONNRESET)), NetworkProblem::connectionLost());
    EXPECT_EQ(NetworkProblem::fromError(code(ENETUNREACH)), NetworkProblem::offline());
    EXPECT_EQ(MailErrorText::shortTitle(code(EHOSTUNREACH)), "Offline");
    EXPECT_EQ(NetworkProblem::fromError(code(ETIMEDOUT)), NetworkProblem::timedOut());
    // ENOENT is no network trouble, so there is no problem to name and message() uses its general
    // sentence.
    EXPECT_EQ(NetworkProblem::fromError(code(ENOENT)), std::nullopt);
    EXPECT_EQ(MailErrorText::message(code(ENOENT)), "Something went wrong talking to the mail server.");
    EXPECT_EQ(MailErrorText::message(code(ECANCELED)), "The operation was cancelled.");
}

TEST(NetworkProblem, MessagesWithAndWithoutHost) {
    // Without a host the sentence names no server and drops the advice to check its name, so no
    // empty quotation marks appear.
    EXPECT_EQ(NetworkProblem::hostNotFound("").message(),
              "The mail server couldn't be found. Check your internet connection.");
    EXPECT_EQ(NetworkProblem::hostNotFound("imap.example.com").message(),
              "The mail server \u201Cimap.example.com\u201D couldn't be found. Check your internet connection "
              "and the server name.");
    EXPECT_EQ(NetworkProblem::connectionRefused("imap.example.com").message(),
              "\u201Cimap.example.com\u201D refused the connection. Check the server name and port.");
    EXPECT_EQ(NetworkProblem::offline().message(), "This computer isn't connected to the internet.");
    EXPECT_EQ(NetworkProblem::certificateWrongHost().message(),
              "The server's security certificate is for a different server name. Check the server name in the "
              "account settings.");
}

}  // namespace
}  // namespace corvane
