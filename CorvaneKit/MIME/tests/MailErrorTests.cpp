/*
 * Checks the text that each kind of mail error shows to the user, and that errors compare by kind
 * and payload together. Errors are built through static functions, some taking details that end up
 * in the text.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "MIME/MailError.h"

namespace corvane {
namespace {

TEST(MailError, DescriptionsOfEveryCase) {
    const std::pair<MailError, std::string> cases[] = {
        {MailError::protocolError("bad greeting"), "Unexpected server response: bad greeting"},
        {MailError::commandFailed("DATA", "554 Transaction failed"), "DATA failed: 554 Transaction failed"},
        {MailError::authenticationFailed("wrong password"), "Sign-in failed: wrong password"},
        {MailError::notFound("The mailbox is gone."), "The mailbox is gone."},
        {MailError::insecureConnection("mail.example.com"),
         "The connection to mail.example.com is set to \u201CNone (insecure)\u201D, which would send your "
         "password unencrypted. Edit the account and choose SSL/TLS or STARTTLS."},
        {MailError::outcomeUnknown("Check the Sent folder."), "Check the Sent folder."},
        {MailError::temporarilyRefused("try later"), "The server is temporarily refusing sign-in: try later"},
        {MailError::connectionClosed(), "The server closed the connection."},
        {MailError::timeout(), "The server did not respond in time."},
        {MailError::tlsUnavailable(), "The server does not support STARTTLS."},
        {MailError::plaintextAfterSTARTTLS(),
         "The server sent unencrypted data before the TLS handshake. The connection was closed to protect "
         "your password."},
    };
    // Some kinds put a fixed phrase before the payload, as in "DATA failed: 554 Transaction
    // failed", while notFound and outcomeUnknown show the payload alone.
    for (const auto& [error, text] : cases) EXPECT_EQ(error.errorDescription(), text);
}

TEST(MailError, EqualityComparesCaseAndPayload) {
    EXPECT_EQ(MailError::commandFailed("A", "B"), MailError::commandFailed("A", "B"));
    EXPECT_NE(MailError::commandFailed("A", "B"), MailError::commandFailed("A", "C"));
    // Both describe themselves as "x", so comparing descriptions would not tell them apart; the
    // kind has to count as well.
    EXPECT_NE(MailError::notFound("x"), MailError::outcomeUnknown("x"));
    // The static function and the constructor taking the case's own struct give equal values.
    EXPECT_EQ(MailError::timeout(), MailError(MailError::Timeout{}));
}

}  // namespace
}  // namespace corvane
