#pragma once
// The add-account wizard's whole state, its derived checks and its step flow: "You" (name,
// address, provider), "Sign In" or "App Password", "Servers" (settings and the connection test)
// and "Finish" (colour, summary, save). Plain C++ on the main thread; the network work (the
// domain's MX records, autoconfiguration, the connection test, Microsoft sign-in) goes out through
// the ports and comes back through their callbacks, which re-read the state they may not override.
// Nothing outside changes until saving hands one account and its secret to the store.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Accounts/AccountPreset.h"
#include "Accounts/ConnectionSecurity.h"
#include "Accounts/MailAccount.h"
#include "Platform/MXRecords.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/MailCredential.h"
#include "Protocols/TLSCertificateReport.h"
#include "Settings/core/ConnectionTest.h"
#include "Settings/core/GoogleAccountLinks.h"
#include "Settings/core/MicrosoftSignInReply.h"
#include "Settings/core/TestAgainButton.h"
#include "SignIn/AutoconfigResult.h"
#include "SignIn/OAuthTokenSet.h"

namespace corvane {

class SetupWizard : public ConnectionTest {
public:
    // Step numbers.
    static constexpr int youStep = 0;
    static constexpr int credentialsStep = 1;
    static constexpr int serversStep = 2;
    static constexpr int finishStep = 3;
    static constexpr int stepCount = 4;
    // The preset id of an account without a built-in provider; never stored.
    static constexpr std::string_view customID = "custom";

    using TestOutcome = ConnectionTest::Outcome;

    struct Ports {
        // The number of accounts the store holds now.
        std::function<std::size_t()> accountCount = [] { return std::size_t{0}; };
        // The domain's MX records (3 s at most); an empty answer on any failure.
        std::function<void(std::string domain, std::function<void(std::vector<MXRecords::MXRecord>)>)> lookupMX;
        // Settings discovery for the trimmed address.
        std::function<void(std::string email, std::function<void(std::optional<AutoconfigResult>)>)> discover;
        // Signs in to IMAP (and lists the inbox), then to SMTP. After a failure caused by an
        // untrusted certificate the reply's probe brings that certificate's report.
        std::function<void(MailAccount, MailCredential, ConnectionTest::Reply)> testConnection;
        // Microsoft sign-in for the login hint: the token set, or the message of a failure (none
        // for a sign-in the person cancelled).
        std::function<void(std::string loginHint, MicrosoftSignInReply)> signInWithMicrosoft;
        bool microsoftSignInAvailable = false;
        // Saves the account with its secret; the error's text when it could not.
        std::function<std::optional<std::string>(const MailAccount&, std::optional<std::string> secret)> addAccount;
        // Closes the wizard.
        std::function<void()> dismiss = [] {};
        // The screener holds new senders back.
        std::function<bool()> screenerEnabled = [] { return false; };
    };

    SetupWizard(Ports ports, std::optional<std::string> presetID, int step, std::string email, std::string name,
                int colorIndex);
    ~SetupWizard() override;
    SetupWizard(const SetupWizard&) = delete;
    SetupWizard& operator=(const SetupWizard&) = delete;

    // Called after every change of state, also those that arrive through a port's callback.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    // --- State ---------------------------------------------------------------------------------
    int step = youStep;
    std::string name;
    std::string email;
    std::string password;
    std::string presetID;
    std::string username;
    bool usernameEdited = false;
    std::string imapHost;
    std::int64_t imapPort = 993;
    ConnectionSecurity imapSecurity = ConnectionSecurity::tls;
    std::string smtpHost;
    std::int64_t smtpPort = 465;
    ConnectionSecurity smtpSecurity = ConnectionSecurity::tls;
    bool smtpSavesSent = false;
    bool showServers = false;
    int colorIndex = 0;
    std::optional<std::string> saveError;
    std::optional<OAuthTokenSet> oauthTokens;
    bool signingIn = false;
    std::optional<std::string> signInError;
    // The account the browser signed in with, when the token answer named it.
    std::optional<std::string> signedInAs;
    bool useAppPassword = false;
    bool providerPicked = false;
    bool checkingDomain = false;
    bool foundByMX = false;
    std::optional<AutoconfigResult::Source> autoconfigSource;
    std::optional<std::string> lastAdded;
    // The servers came from a source the person has not confirmed: DNS or a settings file naming
    // hosts outside the address's domain and the built-in presets. Nothing is signed in to them
    // until the person continues from the Servers page or asks for the test.
    bool serversNeedConfirmation = false;
    // The domain check ended without a provider or settings: the servers are the address's guesses.
    bool lookupFoundNothing = false;

    // --- Derived -------------------------------------------------------------------------------
    std::optional<AccountPreset> preset() const;
    bool usesMicrosoftSignIn() const;
    std::vector<std::string> stepTitles() const;
    std::string cleanedPassword() const;
    bool credentialsReady() const;
    std::optional<MailCredential> credential() const;
    bool insecureHost() const;
    bool serversValid() const;
    bool canContinue() const;
    std::string trimmedEmail() const;

    // --- Actions -------------------------------------------------------------------------------
    // The on-appear colour rule.
    void appear();
    void advance();
    void back();
    void cancel();
    void save(bool addAnother);
    void setEmail(std::string text);
    void pickProvider(const std::string& tileID);
    void applyPreset(const std::string& id);
    void applyAutoconfig(const AutoconfigResult& result);
    void setPassword(std::string text);
    void setUsername(std::string text);
    // A server's host, port or security changed: the last test's verdict was about the old
    // setting and goes; the same value again keeps it.
    void setImapHost(std::string text);
    void setSmtpHost(std::string text);
    void setImapPort(std::int64_t port);
    void setSmtpPort(std::int64_t port);
    void setImapSecurity(ConnectionSecurity security);
    void setSmtpSecurity(ConnectionSecurity security);
    void setUseAppPassword();
    void signIn();
    void runTest();
    void tryHosts(const std::string& imap, const std::string& smtp);
    MailAccount makeAccount() const;

    // --- Page texts ----------------------------------------------------------------------------
    // The tile that shows selected: a preset's picker tile, "custom" for Other, or none.
    std::optional<std::string> selectedTile() const;
    std::string domainStatusLine() const;
    std::optional<std::string> addedLine() const;
    std::string stepAccessibilityLabel() const;
    bool backShown() const { return step >= credentialsStep; }
    bool backEnabled() const { return !checkingDomain && !signingIn; }
    bool continueShown() const { return step < finishStep; }
    bool continueEnabled() const { return canContinue() && !checkingDomain && !signingIn; }
    bool addEnabled() const { return canContinue(); }
    // App Password page.
    std::string appPasswordHeading() const;
    std::optional<std::string> appPasswordGuidance() const;  // none: the preset's numbered steps
    std::vector<std::string> appPasswordSteps() const;
    std::optional<std::string> appPasswordURL() const;
    std::string appPasswordLinkLabel() const;
    std::optional<std::string> appPasswordNote() const;       // Bridge's certificate note
    std::optional<std::string> microsoftPasswordNote() const;  // red
    std::string passwordPrompt() const;
    std::optional<std::string> gmailPasswordHelp() const;     // none: the keychain note shows
    // Sign In page.
    std::optional<std::string> signedInLine() const;
    // The browser signed in another Microsoft account than the address: said before saving.
    std::optional<std::string> otherAccountWarning() const;
    std::string signInUnavailableExplanation() const;
    bool microsoftSignInAvailable() const { return ports_.microsoftSignInAvailable; }
    // Servers page.
    std::string serversButtonTitle() const { return showServers ? "Hide Details" : "Edit\u2026"; }
    bool showsSummary() const;
    std::string summaryLine(const std::string& host, std::int64_t port, ConnectionSecurity security) const;
    std::optional<std::string> insecureWarning() const;
    std::optional<std::string> foundUsingLine() const;
    std::optional<std::string> confirmationLine() const;
    // What the domain check tried when it found nothing, and that the servers shown are guesses.
    std::optional<std::string> lookupLine() const;
    bool testEnabled() const;
    std::optional<std::string> testSuccessLine() const;
    std::optional<std::string> failureAdvice() const;
    // The Google account's pages: on the App Password page for Gmail, and under a failed Gmail test.
    std::optional<GoogleAccountLinks> appPasswordGoogleLinks() const;
    std::optional<GoogleAccountLinks> failedTestGoogleLinks() const;
    std::optional<std::pair<std::string, std::string>> guessedHosts() const;
    // Finish page.
    std::string displayName() const { return name.empty() ? email : name; }
    std::optional<std::string> screenerLine() const;
    std::optional<std::string> notVerifiedLine() const;

private:
    void rerunTest() override { runTest(); }
    void testChanged() override { changed(); }
    Tried settingsToTry() const override { return Tried::of(makeAccount(), credential()); }
    void checkDomain();
    void finishDomainCheck();
    void resetForNextAccount();
    void changed();
    template <class Setting>
    void setTested(Setting& setting, Setting value);
    void useServers(const ServerSettings& imap, const ServerSettings& smtp);
    // Hosts of the current servers that lie outside the address's domain and every preset.
    bool hostsOutsideDomain() const;

    Ports ports_;
    std::function<void()> onChange_;
    // Callbacks that arrive after the wizard is gone find this expired.
    std::shared_ptr<SetupWizard*> self_;
};

}  // namespace corvane
