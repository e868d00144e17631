#include <gtest/gtest.h>

#include <functional>

#include "Settings/core/AccountForm.h"
#include "SignIn/GmailAppPassword.h"

namespace corvane {
namespace {

// The form's ports, held open: a test or sign-in waits until the test answers it.
struct FormPorts {
    std::map<Uuid, PasswordState> states;
    std::map<Uuid, std::string> secrets;
    std::vector<std::pair<MailAccount, std::optional<MailCredential>>> tested;
    AccountForm::TestReply reply;
    // The servers' answer, then (after a failure) the certificate probe's.
    void testReply(ConnectionTest::Outcome outcome, std::optional<TLSCertificateReport> report) {
        const bool failed = outcome.failure.has_value();
        reply.tested(std::move(outcome));
        if (failed) reply.probed(std::move(report));
    }
    int signIns = 0;
    MicrosoftSignInReply signInReply;
    std::vector<std::pair<MailAccount, std::optional<std::string>>> added;
    std::optional<std::string> addError;
    bool microsoft = true;
    std::size_t accounts = 3;
    int dismissed = 0;
    std::map<Uuid, AccountBadge> badges;

    AccountForm::Ports ports() {
        AccountForm::Ports p;
        p.accountCount = [this] { return accounts; };
        p.storeColor = [](const Uuid&) { return 7; };
        p.passwordState = [this](const Uuid& id) {
            const auto found = states.find(id);
            return found == states.end() ? std::optional<PasswordState>() : found->second;
        };
        p.storedSecret = [this](const Uuid& id) {
            const auto found = secrets.find(id);
            return found == secrets.end() ? std::optional<std::string>() : found->second;
        };
        p.testConnection = [this](MailAccount account, std::optional<MailCredential> credential, auto reply) {
            tested.emplace_back(std::move(account), std::move(credential));
            this->reply = std::move(reply);
        };
        p.signInWithMicrosoft = [this](std::string, auto reply) {
            ++signIns;
            signInReply = std::move(reply);
        };
        p.microsoftSignInAvailable = microsoft;
        p.addAccount = [this](const MailAccount& account, std::optional<std::string> secret) {
            if (addError) return addError;
            added.emplace_back(account, std::move(secret));
            return std::optional<std::string>();
        };
        p.storedBadge = [this](const Uuid& id) {
            const auto found = badges.find(id);
            return found == badges.end() ? std::optional<AccountBadge>() : found->second;
        };
        p.storeBadge = [this](const Uuid& id, const AccountBadge& badge) {
            if (badge.isEmpty())
                badges.erase(id);
            else
                badges[id] = badge;
        };
        p.dismiss = [this] { ++dismissed; };
        return p;
    }
};

MailAccount storedAccount(std::optional<std::string> preset = {}) {
    MailAccount account(Uuid::random(), "mona@example.org", "Mona", "mona",
                        {"imap.example.org", 993, ConnectionSecurity::tls},
                        {"smtp.example.org", 587, ConnectionSecurity::startTLS}, false, std::move(preset),
                        std::string("-- Mona"), 5);
    account.identities = std::vector<MailIdentity>{};
    return account;
}

OAuthTokenSet tokens(std::string access) {
    OAuthTokenSet set;
    set.accessToken = std::move(access);
    set.refreshToken = "refresh";
    return set;
}

TEST(AccountForm, StartsFromThePresetOrAsOtherIMAPSMTP) {
    FormPorts ports;
    AccountForm gmail(ports.ports(), std::nullopt, std::string("gmail"));
    EXPECT_EQ(gmail.presetID, "gmail");
    EXPECT_EQ(gmail.imapHost, "imap.gmail.com");
    EXPECT_EQ(gmail.smtpHost, "smtp.gmail.com");
    EXPECT_TRUE(gmail.smtpSavesSent);
    EXPECT_TRUE(gmail.name.empty() && gmail.email.empty() && gmail.username.empty());

    for (const std::optional<std::string>& id : {std::optional<std::string>(), std::optional<std::string>("nope")}) {
        AccountForm other(ports.ports(), std::nullopt, id);
        EXPECT_EQ(other.presetID, "custom");
        EXPECT_EQ(other.imapPort, 993);
        EXPECT_EQ(other.smtpPort, 465);
        EXPECT_EQ(other.imapSecurity, ConnectionSecurity::tls);
        EXPECT_TRUE(other.imapHost.empty() && other.smtpHost.empty());
        EXPECT_EQ(other.title(), "Add Mail Account");
        EXPECT_EQ(other.saveTitle(), "Add Account");
    }
}

TEST(AccountForm, EditingShowsTheAccountAndListsAPresetOutsideTheTiles) {
    FormPorts ports;
    const MailAccount account = storedAccount("microsoft365");
    AccountForm form(ports.ports(), account, std::nullopt);
    EXPECT_EQ(form.title(), "Edit Mail Account");
    EXPECT_EQ(form.saveTitle(), "Save");
    EXPECT_EQ(form.smtpPort, 587);
    EXPECT_TRUE(form.usernameEdited);
    EXPECT_TRUE(form.password.empty());
    const auto options = form.providerOptions();
    ASSERT_GE(options.size(), 2u);
    EXPECT_EQ(options[options.size() - 2].name, "Other IMAP/SMTP");
    EXPECT_EQ(options.back().id, "microsoft365");

    AccountForm custom(ports.ports(), storedAccount(), std::nullopt);
    EXPECT_EQ(custom.presetID, "custom");
    EXPECT_EQ(custom.providerOptions().back().id, "custom");
}

TEST(AccountForm, TheUserNameFollowsTheAddressUntilTyped) {
    FormPorts ports;
    AccountForm form(ports.ports(), std::nullopt, std::nullopt);
    form.setEmail("  ann@gmail.com\t");
    EXPECT_EQ(form.username, "ann@gmail.com");
    EXPECT_EQ(form.presetID, "gmail");
    EXPECT_EQ(form.imapHost, "imap.gmail.com");
    form.setUsername("ann");
    form.setEmail("ann@example.org");
    EXPECT_EQ(form.username, "ann");
    // "Other" keeps the servers as they are.
    form.setPresetID("custom");
    EXPECT_EQ(form.imapHost, "imap.gmail.com");

    AccountForm edit(ports.ports(), storedAccount(), std::nullopt);
    edit.setEmail("someone@gmail.com");
    EXPECT_EQ(edit.username, "mona");
    EXPECT_EQ(edit.presetID, "custom");
    EXPECT_EQ(edit.imapHost, "imap.example.org");
}

TEST(AccountForm, InsecureOnlyTowardsARemoteHost) {
    FormPorts ports;
    AccountForm form(ports.ports(), std::nullopt, std::nullopt);
    form.imapSecurity = ConnectionSecurity::none;
    for (const auto& [host, insecure] : std::vector<std::pair<std::string, bool>>{
             {"localhost", false}, {"[::1]", false}, {"127.0.0.1", false}, {"mail.example.org", true}}) {
        form.imapHost = host;
        EXPECT_EQ(form.imapInsecure(), insecure) << host;
    }
}

// Each row: what is filled in, and whether the test and the save are allowed.
TEST(AccountForm, TestAndSaveNeedTheirFields) {
    struct Case {
        const char* what;
        std::string preset;
        std::string email;
        std::string password;
        std::int64_t imapPort;
        std::string smtpHost;
        ConnectionSecurity smtpSecurity;
        bool canTest;
        bool canSave;
    };
    const std::vector<Case> cases = {
        {"complete", "custom", "ann@example.org", "secret", 993, "smtp.example.org", ConnectionSecurity::tls, true, true},
        {"no password", "custom", "ann@example.org", "", 993, "smtp.example.org", ConnectionSecurity::tls, false, false},
        {"only blanks", "custom", "ann@example.org", "   ", 993, "smtp.example.org", ConnectionSecurity::tls, false, false},
        {"port 0", "custom", "ann@example.org", "secret", 0, "smtp.example.org", ConnectionSecurity::tls, true, false},
        {"bad address", "custom", "ann@", "secret", 993, "smtp.example.org", ConnectionSecurity::tls, true, false},
        {"no smtp host", "custom", "ann@example.org", "secret", 993, "", ConnectionSecurity::tls, false, false},
        {"insecure", "custom", "ann@example.org", "secret", 993, "smtp.example.org", ConnectionSecurity::none, false, false},
        {"gmail 15", "gmail", "ann@gmail.com", "abcd efgh ijkl mno", 993, "smtp.gmail.com", ConnectionSecurity::tls, false, false},
        {"gmail 16", "gmail", "ann@gmail.com", "abcd efgh ijkl mnop", 993, "smtp.gmail.com", ConnectionSecurity::tls, true, true},
    };
    for (const Case& c : cases) {
        FormPorts ports;
        AccountForm form(ports.ports(), std::nullopt, c.preset);
        form.setEmail(c.email);
        form.imapHost = "imap.example.org";
        form.imapPort = c.imapPort;
        form.smtpHost = c.smtpHost;
        form.smtpSecurity = c.smtpSecurity;
        form.setPassword(c.password);
        EXPECT_EQ(form.canTest(), c.canTest) << c.what;
        EXPECT_EQ(form.canSave(), c.canSave) << c.what;
    }
}

// A Gmail account whose stored app password the server turned down: the line under the field
// says what Google wants, never the server's alert as it came.
TEST(AccountForm, AGmailRefusalReadsAsGooglesAdvice) {
    FormPorts ports;
    MailAccount account = storedAccount(std::string("gmail"));
    const std::string alert =
        "[ALERT] Application-specific password required: https://support.google.com/accounts/answer/185833 (Failure)";
    ports.states[account.id] = PasswordState::needed(alert);
    const AccountForm gmail(ports.ports(), account, std::nullopt);
    EXPECT_EQ(gmail.storedProblemLine(), *GmailAppPassword::loginAdvice(alert, account.email) + "\nEnter the password again.");
    EXPECT_EQ(gmail.storedProblemLine()->find("[ALERT]"), std::string::npos);
    // Another provider's refusal reads as what it means, then the server's words without the code.
    account.presetID = "fastmail";
    EXPECT_EQ(AccountForm(ports.ports(), account, std::nullopt).storedProblemLine(),
              "The server didn't accept the username or password. (" + alert.substr(alert.find(']') + 2) +
                  ")\nEnter the password again.");
}

TEST(AccountForm, ThePromptTellsWhatIsStored) {
    FormPorts ports;
    const MailAccount account = storedAccount();
    EXPECT_EQ(AccountForm(ports.ports(), std::nullopt, std::nullopt).passwordPrompt(), "Required");
    EXPECT_EQ(AccountForm(ports.ports(), account, std::nullopt).passwordPrompt(), "Required (waiting for keyring access)");
    ports.states[account.id] = PasswordState::loading();
    EXPECT_EQ(AccountForm(ports.ports(), account, std::nullopt).passwordPrompt(), "Required (waiting for keyring access)");
    ports.states[account.id] = PasswordState::needed("The server refused the password.");
    AccountForm refused(ports.ports(), account, std::nullopt);
    EXPECT_EQ(refused.passwordPrompt(), "Required: password needed");
    EXPECT_EQ(refused.storedProblemLine(), "The server refused the password.\nEnter the password again.");
    ports.states[account.id] = PasswordState::available();
    ports.secrets[account.id] = "pw";
    AccountForm kept(ports.ports(), account, std::nullopt);
    EXPECT_EQ(kept.passwordPrompt(), "Leave empty to keep the current one");
    EXPECT_TRUE(kept.canSave());
    // A stored sign-in is no password.
    ports.secrets[account.id] = tokens("at").serialized();
    AccountForm switched(ports.ports(), account, std::nullopt);
    EXPECT_EQ(switched.passwordPrompt(), "Required");
    EXPECT_FALSE(switched.canTest());
}

TEST(AccountForm, EditingWithoutTypingTestsAndKeepsTheStoredSecret) {
    FormPorts ports;
    const MailAccount account = storedAccount();
    ports.states[account.id] = PasswordState::available();
    ports.secrets[account.id] = "storedpw";
    AccountForm form(ports.ports(), account, std::nullopt);
    form.testConnection();
    ASSERT_EQ(ports.tested.size(), 1u);
    EXPECT_EQ(ports.tested[0].first.id, account.id);
    EXPECT_EQ(ports.tested[0].second, MailCredential::password("storedpw"));
    ports.testReply({}, std::nullopt);
    EXPECT_EQ(form.testSuccessLine(), "Connected to IMAP and SMTP successfully.");
    form.setPassword("x");
    EXPECT_FALSE(form.testSuccessLine());
    form.setPassword("");

    form.setColor(11);
    form.save();
    ASSERT_EQ(ports.added.size(), 1u);
    const auto& [saved, secret] = ports.added[0];
    EXPECT_FALSE(secret);
    EXPECT_EQ(saved.id, account.id);
    EXPECT_EQ(saved.signature, account.signature);
    EXPECT_EQ(saved.identities, account.identities);
    EXPECT_EQ(saved.colorIndex, 11);
    EXPECT_EQ(ports.dismissed, 1);
}

TEST(AccountForm, AStoredMicrosoftSignInIsAskedForItsTokenAndKept) {
    FormPorts ports;
    MailAccount account = storedAccount("outlook");
    account.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    ports.states[account.id] = PasswordState::available();
    ports.secrets[account.id] = tokens("at").serialized();
    AccountForm form(ports.ports(), account, std::nullopt);
    EXPECT_TRUE(form.useOAuth);
    EXPECT_EQ(form.signInTitle(), "Sign In Again\u2026");
    form.testConnection();
    ASSERT_EQ(ports.tested.size(), 1u);
    EXPECT_FALSE(ports.tested[0].second);  // the store's provider gives it
    form.save();
    ASSERT_EQ(ports.added.size(), 1u);
    EXPECT_FALSE(ports.added[0].second);
    EXPECT_TRUE(ports.added[0].first.usesOAuth());
}

TEST(AccountForm, SignInRunsOnceAndBelongsToItsAddress) {
    FormPorts ports;
    AccountForm form(ports.ports(), std::nullopt, std::string("outlook"));
    EXPECT_TRUE(form.offersMicrosoftSignIn());
    EXPECT_FALSE(form.microsoftSignInEnabled());
    form.setEmail("ann@outlook.com");
    EXPECT_TRUE(form.microsoftSignInEnabled());
    EXPECT_EQ(form.signInTitle(), "Sign In\u2026");
    form.signIn();
    form.signIn();
    EXPECT_EQ(ports.signIns, 1);
    ports.signInReply(tokens("fresh"), std::nullopt, std::string("ann@outlook.com"));
    EXPECT_TRUE(form.useOAuth);
    EXPECT_EQ(form.signInStatus()->second, "Signed in. Save to use the new sign-in.");
    EXPECT_EQ(form.signInTitle(), "Sign In Again\u2026");
    EXPECT_TRUE(form.canSave());
    form.save();
    ASSERT_EQ(ports.added.size(), 1u);
    EXPECT_EQ(ports.added[0].second, tokens("fresh").serialized());

    // A new address drops the sign-in; a cancelled one leaves no message.
    form.setEmail("bob@outlook.com");
    EXPECT_FALSE(form.oauthTokens);
    EXPECT_EQ(form.signInTitle(), "Sign In\u2026");
    form.signIn();
    ports.signInReply(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(form.signInStatus());
    // Leaving the Microsoft providers returns to password sign-in.
    form.signIn();
    ports.signInReply(std::nullopt, std::string("Access wasn't granted."), std::nullopt);
    EXPECT_EQ(form.signInStatus()->second, "Access wasn't granted.");
    form.setPresetID("fastmail");
    EXPECT_FALSE(form.useOAuth);
    EXPECT_FALSE(form.signInError);
}

// The browser may already hold another Microsoft login than the typed address: the form says so
// in the sign-in's status line before anything is saved.
TEST(AccountForm, ASignInWithAnotherMicrosoftAccountIsSaidBeforeSaving) {
    const std::string other = "Microsoft signed you in as work@contoso.com, not ann@outlook.com. Sign in again with "
                              "ann@outlook.com, or change the address to the account you signed in with.";
    const struct {
        std::optional<std::string> signedInAs;
        std::optional<std::string> warning;
    } cases[] = {
        {std::string("ann@outlook.com"), std::nullopt},
        {std::string(" Ann@Outlook.COM"), std::nullopt},  // letter case and blanks aside, the same
        {std::nullopt, std::nullopt},                      // the answer named no account
        {std::string("work@contoso.com"), other},
    };
    for (const auto& c : cases) {
        FormPorts ports;
        AccountForm form(ports.ports(), std::nullopt, std::string("outlook"));
        form.setEmail(" ann@outlook.com ");
        form.signIn();
        ports.signInReply(tokens("fresh"), std::nullopt, c.signedInAs);
        EXPECT_EQ(form.otherAccountWarning(), c.warning) << c.signedInAs.value_or("none");
        ASSERT_TRUE(form.signInStatus());
        EXPECT_EQ(form.signInStatus()->second, c.warning.value_or("Signed in. Save to use the new sign-in."));
        EXPECT_EQ(form.signInStatusIsError(), c.warning.has_value());
        // Typing the account that signed in drops the sign-in, as any address change does.
        form.setEmail("work@contoso.com");
        EXPECT_FALSE(form.otherAccountWarning());
    }
}

// The badge is loaded once when the sheet first shows (with its texts in the fields), and stored
// only by a save that went through: an all-empty badge removes the stored one.
TEST(AccountForm, TheBadgeIsLoadedOnceAndStoredOnlyBySaving) {
    FormPorts ports;
    const MailAccount account = storedAccount();
    ports.states[account.id] = PasswordState::available();
    ports.secrets[account.id] = "secret";
    ports.badges[account.id] = AccountBadge("house", "\xF0\x9F\x8F\xA0", "HOME");
    AccountForm form(ports.ports(), account, std::nullopt);
    form.appear();
    EXPECT_EQ(form.badge, ports.badges[account.id]);
    EXPECT_EQ(form.appearance.emojiText, "\xF0\x9F\x8F\xA0");
    EXPECT_EQ(form.appearance.labelText, "HOME");

    form.pickBadgeSymbol("bolt");
    form.typeShortLabel("WORKS");
    form.appear();  // shown again: the edits stay
    EXPECT_EQ(form.badge, AccountBadge("bolt", "\xF0\x9F\x8F\xA0", "WORK"));
    EXPECT_EQ(ports.badges[account.id], AccountBadge("house", "\xF0\x9F\x8F\xA0", "HOME")) << "nothing stored yet";

    ports.addError.emplace("The disk is full.");
    form.save();
    EXPECT_EQ(ports.badges[account.id].symbol, "house") << "a failed save writes no badge";
    ports.addError.reset();
    form.pickInitials();
    form.typeShortLabel("");
    form.save();
    EXPECT_FALSE(ports.badges.contains(account.id));
    EXPECT_EQ(ports.dismissed, 1);

    // A new account starts with no badge and stores the one picked under its new id.
    AccountForm adding(ports.ports(), std::nullopt, std::string("fastmail"));
    adding.appear();
    EXPECT_TRUE(adding.badge.isEmpty());
    adding.setEmail("ann@fastmail.com");
    adding.setPassword("secret");
    adding.pickBadgeSymbol("star");
    adding.save();
    ASSERT_EQ(ports.added.size(), 2u);
    EXPECT_EQ(ports.badges.at(ports.added[1].first.id), AccountBadge("star", std::nullopt, std::nullopt));
}

TEST(AccountForm, WithoutSignInAMicrosoft365AccountMayUseAPassword) {
    FormPorts ports;
    ports.microsoft = false;
    MailAccount account = storedAccount("microsoft365");
    account.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    ports.states[account.id] = PasswordState::available();
    ports.secrets[account.id] = tokens("at").serialized();
    AccountForm form(ports.ports(), account, std::nullopt);
    EXPECT_TRUE(form.offersPasswordInstead());
    EXPECT_TRUE(form.canSave());  // the stored sign-in still works
    form.usePasswordInstead();
    EXPECT_FALSE(form.useOAuth);
    EXPECT_EQ(form.passwordPrompt(), "Required");
    EXPECT_FALSE(form.canSave());
}

TEST(AccountForm, AFailedSaveStaysOpenWithItsErrorUntilATest) {
    FormPorts ports;
    ports.addError.emplace("The disk is full.");
    AccountForm form(ports.ports(), std::nullopt, std::nullopt);
    form.setEmail("ann@example.org");
    form.imapHost = "imap.example.org";
    form.smtpHost = "smtp.example.org";
    form.setPassword("pw");
    form.save();
    EXPECT_EQ(form.saveError, "The disk is full.");
    EXPECT_EQ(ports.dismissed, 0);
    form.testConnection();
    EXPECT_FALSE(form.saveError);
    ports.testReply({TransportError(MailError::authenticationFailed("no"))}, std::nullopt);
    EXPECT_TRUE(form.failureAdvice());
    EXPECT_EQ(form.failureSymbol(), "exclamationmark.triangle");
}

// A test's answer that comes after one of the settings it tried was changed is dropped; the stored
// password an edited account is tested with counts as tried until a password is typed.
TEST(AccountForm, AnAnswerThatComesAfterAnEditOfWhatItTriedIsDropped) {
    struct Case {
        const char* name;
        std::function<void(AccountForm&)> edit;
        bool kept;
    };
    const std::vector<Case> cases{
        {"IMAP host", [](AccountForm& f) { f.imapHost = "mail.example.org"; }, false},
        {"SMTP port", [](AccountForm& f) { f.smtpPort = 465; }, false},
        {"SMTP security", [](AccountForm& f) { f.smtpSecurity = ConnectionSecurity::tls; }, false},
        {"user name", [](AccountForm& f) { f.setUsername("mona@example.org"); }, false},
        {"password", [](AccountForm& f) { f.setPassword("typed"); }, false},
        {"colour", [](AccountForm& f) { f.setColor(2); }, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormPorts ports;
        const MailAccount account = storedAccount();
        ports.secrets[account.id] = "stored";
        AccountForm form(ports.ports(), account, std::nullopt);
        form.testConnection();
        ASSERT_TRUE(form.testing);
        c.edit(form);
        ports.testReply({}, std::nullopt);
        EXPECT_FALSE(form.testing);
        EXPECT_EQ(form.testSuccessLine().has_value(), c.kept);
    }
}

TEST(AccountForm, ANewAccountTakesTheNextColour) {
    FormPorts ports;
    EXPECT_EQ(AccountForm(ports.ports(), std::nullopt, std::nullopt).colorIndex(), 3);
    AccountForm edit(ports.ports(), storedAccount(), std::nullopt);
    EXPECT_EQ(edit.colorIndex(), 7);
    edit.setColor(2);
    EXPECT_EQ(edit.colorIndex(), 2);
    EXPECT_EQ(AccountForm(ports.ports(), std::nullopt, std::nullopt).previewName(), "");
}

// Gmail's password help links to the Google account's pages while the form takes a password; a
// refusal that passes by itself offers "Test Again" after its wait, other failures do not.
TEST(AccountForm, GmailHelpLinksAndTestAgainAfterARefusalThatPasses) {
    FormPorts ports;
    AccountForm form(ports.ports(), std::nullopt, std::string("gmail"));
    form.setEmail("ann@gmail.com");
    const auto links = form.googleLinks();
    ASSERT_TRUE(links);
    EXPECT_EQ(links->appPasswordURL, "https://myaccount.google.com/apppasswords?authuser=ann@gmail.com");
    form.setPresetID("fastmail");
    EXPECT_FALSE(form.googleLinks());

    form.setUsername("ann");
    form.setPassword("pw");
    form.testConnection();
    ASSERT_EQ(ports.tested.size(), 1u);
    ports.testReply({TransportError(MailError::temporarilyRefused("Please log in via your web browser"))},
                    std::nullopt);
    ASSERT_TRUE(form.testAgain());
    EXPECT_EQ(form.testAgain()->waitSeconds, 10);
    form.testConnection();
    EXPECT_FALSE(form.testAgain());
    ports.testReply({TransportError(MailError::authenticationFailed("Invalid credentials"))}, std::nullopt);
    EXPECT_FALSE(form.testAgain());
}

}  // namespace
}  // namespace corvane
