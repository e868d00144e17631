#pragma once
// The connection test as the add-account wizard and the account form both keep it: whether it
// runs, its outcome, the certificate the trust sheet asks about, and what the result section shows
// for a failure. The servers' answer is written as soon as it comes, so the result and its advice
// show at once; a certificate probe that follows a failure only adds the trust sheet and ends the
// test. An answer speaks only for the settings it tried: one that comes after the person changed
// any of them is dropped, and the test ends without a result.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Accounts/ServerSettings.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/MailCredential.h"
#include "Protocols/TLSCertificateInspector.h"
#include "Protocols/TLSCertificateReport.h"
#include "Settings/core/TestAgainButton.h"

namespace corvane {

struct MailAccount;

class ConnectionTest {
public:
    struct Outcome {
        std::optional<IMAPClientError> failure;  // none: signed in to both servers
        // The server the failure came from, when the test got as far as one.
        std::optional<TLSCertificateInspector::MailProtocol> failedServer = std::nullopt;
    };
    // The test's two answers: `tested` with the outcome; after a failure, `probed` with the
    // report of a certificate to trust (none when there is nothing to ask about).
    struct Reply {
        std::function<void(Outcome)> tested;
        std::function<void(std::optional<TLSCertificateReport>)> probed;
    };

    // What a test signs in with: both servers, the user name and the credential.
    struct Tried {
        ServerSettings imap;
        ServerSettings smtp;
        std::string username;
        std::optional<MailCredential> credential;
        static Tried of(const MailAccount& account, std::optional<MailCredential> credential);
        friend bool operator==(const Tried&, const Tried&) = default;
    };

    bool testing = false;
    std::optional<Outcome> testResult;
    std::optional<TLSCertificateReport> certificateReport;

    ConnectionTest(const ConnectionTest&) = delete;
    ConnectionTest& operator=(const ConnectionTest&) = delete;

    // The advice and its symbol for a failure on record (none, or empty, otherwise).
    std::optional<std::string> adviceFor(std::optional<std::string_view> presetID, std::string_view email,
                                         bool usesMicrosoftSignIn) const;
    std::string failureSymbol() const;
    // "Test Again" after a refusal that passes by itself; none for any other outcome.
    std::optional<TestAgainButton> testAgain() const;

    // The person trusted the certificate on show (pinned by the caller): the sheet closes and the
    // test runs again. Closing the sheet otherwise keeps the failure on record.
    void trustedCertificate();
    void dismissCertificate();

protected:
    ConnectionTest();
    virtual ~ConnectionTest();

    // Marks the test running with no result, and gives the reply that writes its answers back
    // for as long as this view lives, while the view still holds the settings it tries now.
    Reply begin();

    // The view's own test entry (the trust sheet runs it again), its change announcement, and
    // the settings a test would try now.
    virtual void rerunTest() = 0;
    virtual void testChanged() = 0;
    virtual Tried settingsToTry() const = 0;

private:
    std::shared_ptr<ConnectionTest*> alive_;
    // Counts the tests begun: the answers of an earlier one are no longer listened to.
    std::uint64_t runs_ = 0;
};

}  // namespace corvane
