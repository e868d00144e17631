#pragma once
// The one-form account editor: adds an account by hand from a provider preset, or edits an
// existing one, with every setting on one sheet. Plain C++ on the main thread; the connection
// test, Microsoft sign-in and saving go out through the ports and come back through their
// callbacks. Nothing is stored before saving hands the account and its secret to the store.
#include <cstdint>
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
#include "MailStore/core/PasswordState.h"
#include "Organize/AccountBadge.h"
#include "Protocols/IMAPClientError.h"
#include "Protocols/MailCredential.h"
#include "Protocols/TLSCertificateReport.h"
#include "Settings/core/AccountAppearanceSection.h"
#include "Settings/core/ConnectionTest.h"
#include "Settings/core/GoogleAccountLinks.h"
#include "Settings/core/MicrosoftSignInReply.h"
#include "Settings/core/TestAgainButton.h"
#include "SignIn/OAuthTokenSet.h"

namespace corvane {

class AccountForm : public ConnectionTest {
public:
    using TestOutcome = ConnectionTest::Outcome;
    using TestReply = ConnectionTest::Reply;

    struct Ports {
        // The number of accounts the store holds now.
        std::function<std::size_t()> accountCount = [] { return std::size_t{0}; };
        // The store's colour of an account.
        std::function<int(const Uuid&)> storeColor = [](const Uuid&) { return 0; };
        // What the store knows of an account's secret: its state and the cached text.
        std::function<std::optional<PasswordState>(const Uuid&)> passwordState = [](const Uuid&) {
            return std::optional<PasswordState>();
        };
        std::function<std::optional<std::string>(const Uuid&)> storedSecret = [](const Uuid&) {
            return std::optional<std::string>();
        };
        // Signs in to IMAP (and lists the inbox), then to SMTP. With no credential the account's
        // stored sign-in gives one, as it does for the account's sessions.
        std::function<void(MailAccount, std::optional<MailCredential>, TestReply)> testConnection;
        // Microsoft sign-in for the login hint: the token set, or the message of a failure (none
        // for a sign-in the person cancelled).
        std::function<void(std::string loginHint, MicrosoftSignInReply)> signInWithMicrosoft;
        bool microsoftSignInAvailable = false;
        // Saves the account with its secret (none keeps the stored one); the error's text when
        // it could not.
        std::function<std::optional<std::string>(const MailAccount&, std::optional<std::string> secret)> addAccount;
        // The badge the profile book keeps for an account; storing an empty badge removes it.
        std::function<std::optional<AccountBadge>(const Uuid&)> storedBadge = [](const Uuid&) {
            return std::optional<AccountBadge>();
        };
        std::function<void(const Uuid&, const AccountBadge&)> storeBadge = [](const Uuid&, const AccountBadge&) {};
        std::function<void()> dismiss = [] {};
    };

    struct ProviderOption {
        std::string id;
        std::string name;
    };

    // Adding (no account) from the preset `presetID` names, or editing `editing`.
    AccountForm(Ports ports, std::optional<MailAccount> editing, std::optional<std::string> presetID);
    ~AccountForm() override;
    AccountForm(const AccountForm&) = delete;
    AccountForm& operator=(const AccountForm&) = delete;

    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    // --- State ---------------------------------------------------------------------------------
    const std::optional<MailAccount> editing;
    std::string presetID;
    std::string name;
    std::string email;
    std::string username;
    std::string password;
    std::string imapHost;
    std::int64_t imapPort = 993;
    ConnectionSecurity imapSecurity = ConnectionSecurity::tls;
    std::string smtpHost;
    std::int64_t smtpPort = 465;
    ConnectionSecurity smtpSecurity = ConnectionSecurity::tls;
    bool smtpSavesSent = false;
    bool usernameEdited = false;
    std::optional<std::string> saveError;
    bool useOAuth = false;
    std::optional<OAuthTokenSet> oauthTokens;
    bool signingIn = false;
    std::optional<std::string> signInError;
    // The account the browser signed in with, when the token answer named it.
    std::optional<std::string> signedInAs;
    std::optional<int> chosenColor;
    AccountBadge badge;
    bool badgeLoaded = false;
    AccountAppearanceSection appearance;

    // The sheet comes on screen: the first time, an edited account's stored badge is loaded, and
    // the appearance fields show the badge.
    void appear();

    // --- Edits ---------------------------------------------------------------------------------
    void setPresetID(std::string id);
    void setEmail(std::string text);
    void setUsername(std::string text);
    void setPassword(std::string text);
    // Host, port, security and the other plain fields: any change there is told to the view.
    void touched() { changed(); }
    void setColor(int index);
    // Badge edits in the appearance section.
    void pickBadgeSymbol(std::string_view symbol);
    void pickInitials();
    void typeEmoji(std::string text);
    void typeShortLabel(std::string text);

    // --- Derived -------------------------------------------------------------------------------
    std::string title() const { return editing ? "Edit Mail Account" : "Add Mail Account"; }
    std::string saveTitle() const { return editing ? "Save" : "Add Account"; }
    std::vector<ProviderOption> providerOptions() const;
    bool imapInsecure() const;
    bool smtpInsecure() const;
    bool storedSecretMatches() const;
    std::string passwordPrompt() const;
    std::optional<std::string> storedProblem() const;
    bool addressValid() const;
    std::string cleanedPassword() const;
    bool passwordAcceptable() const;
    bool credentialReady() const;
    bool canTest() const;
    bool canSave() const;
    int colorIndex() const;
    // The appearance preview's name: the name, or the address while the name is empty.
    std::string previewName() const { return name.empty() ? email : name; }

    // --- Credential rows -----------------------------------------------------------------------
    bool microsoftSignInAvailable() const { return ports_.microsoftSignInAvailable; }
    // The line under the password field when the stored password was refused.
    std::optional<std::string> storedProblemLine() const;
    // Provider help under the password field.
    bool offersMicrosoftSignIn() const;
    bool microsoftSignInEnabled() const;
    std::optional<std::string> providerNote() const;
    std::optional<std::string> appPasswordURL() const;
    std::string appPasswordLinkLabel() const;
    std::optional<std::string> gmailPasswordHelp() const;
    // The Microsoft section.
    std::string signInTitle() const;
    // Symbol and text of the one status line under the sign-in button.
    std::optional<std::pair<std::string, std::string>> signInStatus() const;
    bool signInStatusIsError() const;
    // The browser signed in another Microsoft account than the address: said before saving.
    std::optional<std::string> otherAccountWarning() const;
    std::string signInUnavailableExplanation() const;
    bool offersPasswordInstead() const;

    // --- Result section ------------------------------------------------------------------------
    std::optional<std::string> testSuccessLine() const;
    std::optional<std::string> failureAdvice() const;
    // Gmail's password help links to the Google account's pages, while the form takes a password.
    std::optional<GoogleAccountLinks> googleLinks() const;

    // --- Actions -------------------------------------------------------------------------------
    void signIn();
    void usePasswordInstead();
    void testConnection();
    void save();
    void cancel() { ports_.dismiss(); }
    MailAccount makeAccount() const;

private:
    void rerunTest() override { testConnection(); }
    void testChanged() override { changed(); }
    Tried settingsToTry() const override { return Tried::of(makeAccount(), credentialForTest()); }
    void changed();
    void useServers(const ServerSettings& imap, const ServerSettings& smtp);
    std::optional<PasswordState> storedState() const;
    std::string secretForTest() const;
    // The typed or stored password, or the sign-in's token; none for a Microsoft sign-in not made here.
    std::optional<MailCredential> credentialForTest() const;

    Ports ports_;
    std::function<void()> onChange_;
    // Callbacks that arrive after the form is gone find this expired.
    std::shared_ptr<AccountForm*> self_;
};

}  // namespace corvane
