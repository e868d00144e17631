#include "Settings/core/ConnectionTest.h"

#include "Accounts/MailAccount.h"
#include "MailStore/core/SignInAdvice.h"

namespace corvane {

ConnectionTest::ConnectionTest() : alive_(std::make_shared<ConnectionTest*>(this)) {}

ConnectionTest::~ConnectionTest() { *alive_ = nullptr; }

ConnectionTest::Tried ConnectionTest::Tried::of(const MailAccount& account, std::optional<MailCredential> credential) {
    return Tried{account.imap, account.smtp, account.username, std::move(credential)};
}

ConnectionTest::Reply ConnectionTest::begin() {
    testing = true;
    testResult.reset();
    const std::uint64_t run = ++runs_;
    std::weak_ptr<ConnectionTest*> weak = alive_;
    // The view while this test is its latest and the view still holds the settings it tried.
    // Edited meanwhile, the answers are about settings the page no longer shows: the test ends
    // without a result, and without a certificate to ask about.
    const auto live = [weak, run, tried = settingsToTry()]() -> ConnectionTest* {
        const auto alive = weak.lock();
        ConnectionTest* test = alive ? *alive : nullptr;
        if (test == nullptr || test->runs_ != run) return nullptr;
        if (test->settingsToTry() == tried) return test;
        ++test->runs_;
        test->testing = false;
        test->testChanged();
        return nullptr;
    };
    return Reply{
        .tested =
            [live](Outcome outcome) {
                ConnectionTest* test = live();
                if (test == nullptr) return;
                // A failure may still be probed for its certificate; the test runs until then.
                test->testing = outcome.failure.has_value();
                test->testResult = std::move(outcome);
                test->testChanged();
            },
        .probed =
            [live](std::optional<TLSCertificateReport> report) {
                ConnectionTest* test = live();
                if (test == nullptr) return;
                if (report) test->certificateReport = std::move(report);
                test->testing = false;
                test->testChanged();
            },
    };
}

std::optional<std::string> ConnectionTest::adviceFor(std::optional<std::string_view> presetID, std::string_view email,
                                                     bool usesMicrosoftSignIn) const {
    if (!testResult || !testResult->failure) return std::nullopt;
    return SignInAdvice::connectionTestAdvice(*testResult->failure, presetID, email, usesMicrosoftSignIn,
                                              testResult->failedServer);
}

std::string ConnectionTest::failureSymbol() const {
    if (!testResult || !testResult->failure) return {};
    return SignInAdvice::symbol(*testResult->failure);
}

std::optional<TestAgainButton> ConnectionTest::testAgain() const {
    if (!testResult || !testResult->failure) return std::nullopt;
    return TestAgainButton::forFailure(*testResult->failure);
}

void ConnectionTest::trustedCertificate() {
    certificateReport.reset();
    rerunTest();
    testChanged();
}

void ConnectionTest::dismissCertificate() {
    certificateReport.reset();
    testChanged();
}

}  // namespace corvane
