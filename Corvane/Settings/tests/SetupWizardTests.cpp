/*
 * Drives SetupWizard through ports that record what they were asked and, for lookups, discovery
 * and connection tests, keep the reply callback. A test can therefore look at the wizard between a
 * question and its answer. The usual path is an edit or a step forward, which calls a port, then
 * an answer given through the kept callback, then checks on the wizard's fields, lines and step.
 * The ports point back into their WizardPorts object, so that object is declared before the
 * wizards that use it. When wizards share one, the recorded lists run on across them and a newer
 * question replaces the older callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Settings/core/SetupWizard.h"

namespace corvane {
namespace {

// The wizard's ports, held open: each lookup, discovery and test waits until the test answers it.
struct WizardPorts {
    std::vector<std::string> mxAsked;
    // Only the latest callback is kept. Calling it before any lookup was asked throws
    // std::bad_function_call, which is why tests check the recorded questions first.
    std::function<void(std::vector<MXRecords::MXRecord>)> mxReply;
    std::vector<std::string> discoverAsked;
    std::function<void(std::optional<AutoconfigResult>)> discoverReply;
    // Grows in step with testCredentials, so the same index in both belongs to the same connection
    // test.
    std::vector<MailAccount> tested;
    std::vector<MailCredential> testCredentials;
    ConnectionTest::Reply reply;
    // The servers' answer, then (after a failure) the certificate probe's.
    void testReply(ConnectionTest::Outcome outcome, std::optional<TLSCertificateReport> report) {
        // Read before the outcome is moved away, because its contents can't be relied on
        // afterwards.
        const bool failed = outcome.failure.has_value();
        reply.tested(std::move(outcome));
        // A passed test gets no probe answer, so the report argument has no effect then.
        if (failed) reply.probed(std::move(report));
    }
    std::vector<std::pair<MailAccount, std::optional<std::string>>> added;
    // While set, addAccount returns this text and neither records the account nor raises the
    // count. It stays until the test resets it.
    std::optional<std::string> addError;
    std::size_t accounts = 0;
    int dismissed = 0;

    // The lambdas capture this object's address, so it must stay where it is and outlive any
    // wizard built from them. The ports come back by value, so a test can still add or replace one
    // before it builds the wizard.
    SetupWizard::Ports ports() {
        SetupWizard::Ports p;
        p.accountCount = [this] { return accounts; };
        p.lookupMX = [this](std::string domain, auto reply) {
            mxAsked.push_back(std::move(domain));
            mxReply = std::move(reply);
        };
        p.discover = [this](std::string email, auto reply) {
            discoverAsked.push_back(std::move(email));
            discoverReply = std::move(reply);
        };
        p.testConnection = [this](MailAccount account, MailCredential credential, auto reply) {
            tested.push_back(std::move(account));
            testCredentials.push_back(std::move(credential));
            // The parameter hides the member of the same name, hence this->.
            this->reply = std::move(reply);
        };
        p.addAccount = [this](const MailAccount& account, std::optional<std::string> secret) {
            if (addError) return addError;
            added.emplace_back(account, std::move(secret));
            ++accounts;
            // Spelled out as an optional string because both returns of the lambda must deduce the
            // same type; a bare std::nullopt wouldn't compile beside addError.
            return std::optional<std::string>();
        };
        p.dismiss = [this] { ++dismissed; };
        return p;
    }
};

// Ports and security equal those a blank wizard starts with, so a test sees only the hosts and the
// source change.
AutoconfigResult settingsAt(std::string imap, std::string smtp, AutoconfigResult::Source source) {
    AutoconfigResult result;
    result.imap = {std::move(imap), 993, ConnectionSecurity::tls};
    result.smtp = {std::move(smtp), 465, ConnectionSecurity::tls};
    result.source = source;
    return result;
}

// Wraps any MailError in the type a test outcome carries, timeouts included, not just refusals by
// a server.
IMAPClientError refused(MailError error) { return TransportError(std::move(error)); }

TEST(SetupWizard, StartsFromThePresetTheAddressOrNothing) {
    WizardPorts io;
    SetupWizard blank(io.ports(), std::nullopt, 0, "", "", 0);
    EXPECT_EQ(blank.presetID, "custom");
    EXPECT_EQ(blank.imapHost, "");
    EXPECT_EQ(blank.smtpHost, "");
    EXPECT_EQ(blank.imapPort, 993);
    EXPECT_EQ(blank.smtpPort, 465);
    EXPECT_EQ(blank.imapSecurity, ConnectionSecurity::tls);
    EXPECT_FALSE(blank.canContinue());

    SetupWizard known(io.ports(), std::nullopt, 0, "ann@gmail.com", "", 0);
    EXPECT_EQ(known.presetID, "gmail");
    EXPECT_EQ(known.imapHost, "imap.gmail.com");
    EXPECT_EQ(known.username, "ann@gmail.com");
    known.advance();  // a known provider needs no domain check
    EXPECT_EQ(known.step, SetupWizard::credentialsStep);
    EXPECT_TRUE(io.mxAsked.empty());
}

TEST(SetupWizard, DomainCheckUsesMXThenAutoconfigAndAPickedTileWins) {
    WizardPorts io;
    SetupWizard wizard(io.ports(), std::nullopt, 0, "", "", 0);
    // The spaces around the address must not reach the lookup: the domain asked for below is plain
    // "example.org".
    wizard.setEmail(" ann@example.org ");
    EXPECT_EQ(wizard.imapHost, "imap.example.org");  // the guess for a domain without a preset
    // This only starts the lookup. The wizard stays on the first step with Continue off until an
    // answer moves it on.
    wizard.advance();
    EXPECT_TRUE(wizard.checkingDomain);
    EXPECT_EQ(wizard.step, SetupWizard::youStep);
    EXPECT_FALSE(wizard.continueEnabled());
    ASSERT_EQ(io.mxAsked, std::vector<std::string>{"example.org"});

    // MX records at a known provider give its preset.
    io.mxReply({{10, "aspmx.l.google.com"}});
    EXPECT_FALSE(wizard.checkingDomain);
    EXPECT_EQ(wizard.step, SetupWizard::credentialsStep);
    EXPECT_EQ(wizard.presetID, "gmail");
    EXPECT_TRUE(wizard.foundByMX);
    EXPECT_EQ(wizard.domainStatusLine(), "Your domain's mail is hosted by Gmail. You'll need an app password next.");

    // No MX provider: autoconfiguration runs, unless the person picked a tile meanwhile.
    SetupWizard picked(io.ports(), std::nullopt, 0, "bob@example.net", "", 0);
    picked.advance();
    // An empty MX answer leads on to the second stage, discovery, which is asked about the whole
    // address and not just the domain.
    io.mxReply({});
    ASSERT_EQ(io.discoverAsked.back(), "bob@example.net");
    // The pick falls between discovery's question and its answer. The answer's hosts at
    // example.net must not replace Fastmail's, though the wizard still ends up on the credentials
    // step.
    picked.pickProvider("fastmail");
    io.discoverReply(settingsAt("imap.example.net", "smtp.example.net", AutoconfigResult::Source::provider));
    EXPECT_EQ(picked.presetID, "fastmail");
    EXPECT_EQ(picked.imapHost, "imap.fastmail.com");
    EXPECT_EQ(picked.step, SetupWizard::credentialsStep);

    // Entering the servers step with nothing to test yet (no hosts) still tells the view.
    int told = 0;
    // Starting at step 1 passes over the domain check, so no MX lookup is added to the shared
    // list.
    SetupWizard empty(io.ports(), std::nullopt, 1, "dee@example", "", 0);
    empty.setOnChange([&] { ++told; });
    empty.setPassword("pw");
    empty.advance();
    EXPECT_EQ(empty.step, SetupWizard::serversStep);
    // Counted from setOnChange on, so construction isn't included: setPassword and advance
    // together make two calls.
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(empty.testing);

    // "Other" picked by hand skips the check.
    SetupWizard other(io.ports(), std::nullopt, 0, "cy@example.com", "", 0);
    other.pickProvider("custom");
    other.advance();
    EXPECT_EQ(other.step, SetupWizard::credentialsStep);
    // The two lookups are those for example.org and example.net. The wizard started at step 1 and
    // the one with "custom" picked by hand added none.
    EXPECT_EQ(io.mxAsked.size(), 2U);
}

TEST(SetupWizard, HostsFoundOutsideTheDomainWaitForThePersonBeforeAnySignIn) {
    struct Case {
        const char* imap;
        AutoconfigResult::Source source;
        // True when entering the servers step must start no test and must show the confirmation
        // line instead.
        bool waits;
    };
    // Every address is at example.org. A host inside that domain is tested at once, and so is
    // imap.gmail.com, a known provider's host, even when it came from srv. An outside host waits
    // when its source is provider, srv or mxISPDB, but not when it is ispdb: the same
    // mail.hoster.test gives both results.
    const Case cases[] = {
        {"imap.example.org", AutoconfigResult::Source::provider, false},
        {"mail.hoster.test", AutoconfigResult::Source::provider, true},
        {"mail.hoster.test", AutoconfigResult::Source::srv, true},
        {"mail.hoster.test", AutoconfigResult::Source::mxISPDB, true},
        {"mail.hoster.test", AutoconfigResult::Source::ispdb, false},
        {"imap.gmail.com", AutoconfigResult::Source::srv, false},
    };
    for (const auto& c : cases) {
        WizardPorts io;
        SetupWizard wizard(io.ports(), std::nullopt, 0, "ann@example.org", "", 0);
        wizard.advance();
        io.mxReply({});
        // The same name serves for IMAP and SMTP, so a row's single host decides the case on both
        // sides.
        io.discoverReply(settingsAt(c.imap, c.imap, c.source));
        wizard.setPassword("secret");
        wizard.advance();
        ASSERT_EQ(wizard.step, SetupWizard::serversStep);
        // Moving to the servers step is itself what starts a test. In a waiting row the port
        // hasn't been called, so the password hasn't been handed over for the found host.
        EXPECT_EQ(io.tested.size(), c.waits ? 0U : 1U) << c.imap;
        EXPECT_EQ(wizard.confirmationLine().has_value(), c.waits) << c.imap;
        if (c.waits) {
            wizard.runTest();  // Test Connection is the person's go-ahead
            ASSERT_EQ(io.tested.size(), 1U);
            EXPECT_EQ(io.tested[0].imap.host, c.imap);
            EXPECT_FALSE(wizard.confirmationLine());
        }
    }
}

TEST(SetupWizard, CredentialsDecideTheStepTitleAndContinue) {
    struct Case {
        const char* preset;
        const char* password;
        // True switches the page to an app password through setUseAppPassword before the password
        // is typed.
        bool appPassword;
        const char* title;
        bool ready;
    };
    // Gmail takes sixteen letters with the spaces between groups left out of the count: "abcd" is
    // too short, and "mno1" fails on its digit although the length is right. Fastmail and
    // microsoft365 with an app password accept a plain "pw". Outlook stays unready with a password
    // typed, since its page asks for a sign-in, and "custom" needs some password.
    const Case cases[] = {
        {"gmail", "abcd", false, "App Password", false},
        {"gmail", "abcd efgh ijkl mnop", false, "App Password", true},
        {"gmail", "abcd efgh ijkl mno1", false, "App Password", false},
        {"fastmail", "  pw  ", false, "App Password", true},
        {"outlook", "pw", false, "Sign In", false},
        {"microsoft365", "pw", true, "App Password", true},
        {"custom", "", false, "App Password", false},
    };
    for (const auto& c : cases) {
        WizardPorts io;
        SetupWizard wizard(io.ports(), std::string(c.preset), 1, "ann@example.org", "", 0);
        // The string_view makes this compare characters; == on two const char pointers would
        // compare addresses.
        if (std::string_view(c.preset) == "custom") wizard.pickProvider("custom");
        if (c.appPassword) wizard.setUseAppPassword();
        wizard.setPassword(c.password);
        EXPECT_EQ(wizard.stepTitles()[1], c.title) << c.preset;
        EXPECT_EQ(wizard.canContinue(), c.ready) << c.preset << " " << c.password;
    }
}

TEST(SetupWizard, TestOutcomeAndEditsDriveTheFinishWarning) {
    WizardPorts io;
    SetupWizard wizard(io.ports(), std::string("fastmail"), 1, "ann@fastmail.com", "Ann", 0);
    wizard.setPassword(" pw ");
    wizard.advance();
    // Stops the test here if advancing started no connection test, because testCredentials[0] is
    // read below.
    ASSERT_EQ(io.tested.size(), 1U);
    EXPECT_TRUE(wizard.testing);
    EXPECT_FALSE(wizard.canContinue());
    // The password was typed with spaces around it and is handed over trimmed. std::get throws if
    // the credential is of another kind.
    EXPECT_EQ(std::get<MailCredential::Password>(io.testCredentials[0].value()).password, "pw");
    // An outcome without a failure counts as a pass for both servers.
    io.testReply({}, std::nullopt);
    EXPECT_EQ(wizard.testSuccessLine(), "Signed in to IMAP and SMTP.");
    EXPECT_FALSE(wizard.notVerifiedLine());

    // The pass was for the old user name. The edit drops it, and the warning then says that the
    // test didn't run, not that it failed.
    wizard.setUsername("ann");
    EXPECT_EQ(wizard.notVerifiedLine(),
              "Not verified \u2014 the connection test didn't run. You can add the account anyway and fix it later in "
              "Settings \u25b8 Accounts.");
    wizard.back();
    wizard.advance();  // entering Servers again without a result tests again
    ASSERT_EQ(io.tested.size(), 2U);
    io.testReply({refused(MailError::authenticationFailed("Invalid credentials"))}, std::nullopt);
    EXPECT_EQ(wizard.failureSymbol(), "exclamationmark.triangle");
    // rfind with position 0 looks only at the start of the text, so this checks the opening
    // sentence and lets the advice go on after it.
    EXPECT_EQ(wizard.failureAdvice()->rfind("Fastmail didn't accept the username or password.", 0), 0U)
        << *wizard.failureAdvice();
    EXPECT_NE(wizard.notVerifiedLine()->find("test failed."), std::string::npos);
    wizard.back();
    wizard.advance();  // a result on record is kept
    EXPECT_EQ(io.tested.size(), 2U);
}

// An edit of the page, and whether a test's verdict still stands after it.
struct WizardEdit {
    const char* name;
    std::function<void(SetupWizard&)> edit;
    bool kept;
};

// Ann's address, password and servers at mail.example.org, and the test started.
void startTestAtMailExampleOrg(SetupWizard& wizard) {
    wizard.setEmail("ann@example.org");
    wizard.setPassword("pw");
    wizard.setImapHost("mail.example.org");
    wizard.setSmtpHost("mail.example.org");
    wizard.runTest();
}

// A test's verdict ("…couldn't be found", "Signed in") is about the servers it tried: another
// host, port or security on either side takes it away; the same value again keeps it.
TEST(SetupWizard, EditingATestedServerSettingDropsTheLastTestsVerdict) {
    // The ports and security were never set, so they hold 993, 465 and TLS. That makes 143, 587
    // and STARTTLS real changes, while 465 and TLS repeat the value already there and must keep
    // the verdict.
    const std::vector<WizardEdit> cases{
        {"IMAP host", [](SetupWizard& w) { w.setImapHost("imap.example.org"); }, false},
        {"SMTP host", [](SetupWizard& w) { w.setSmtpHost("smtp.example.org"); }, false},
        {"IMAP port", [](SetupWizard& w) { w.setImapPort(143); }, false},
        {"SMTP port", [](SetupWizard& w) { w.setSmtpPort(587); }, false},
        {"IMAP security", [](SetupWizard& w) { w.setImapSecurity(ConnectionSecurity::startTLS); }, false},
        {"SMTP security", [](SetupWizard& w) { w.setSmtpSecurity(ConnectionSecurity::startTLS); }, false},
        {"the same IMAP host", [](SetupWizard& w) { w.setImapHost("mail.example.org"); }, true},
        {"the same SMTP port", [](SetupWizard& w) { w.setSmtpPort(465); }, true},
        {"the same IMAP security", [](SetupWizard& w) { w.setImapSecurity(ConnectionSecurity::tls); }, true}};
    for (const bool passed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (passed ? " after a passed test" : " after a failed test"));
            // Fresh ports and a fresh wizard for each of the 18 rounds (nine edits, two verdicts),
            // so no result carries over into the next.
            WizardPorts io;
            SetupWizard wizard(io.ports(), std::nullopt, 2, "ann@example.org", "", 0);
            startTestAtMailExampleOrg(wizard);
            if (passed) io.testReply({}, std::nullopt);
            else io.testReply({refused(MailError::timeout())}, std::nullopt);
            // Makes sure that there is a verdict of the right kind to lose before the edit is
            // made.
            ASSERT_EQ(wizard.testSuccessLine().has_value(), passed);
            c.edit(wizard);
            EXPECT_EQ(wizard.testResult.has_value(), c.kept);
            EXPECT_EQ(wizard.testSuccessLine().has_value(), passed && c.kept);
            EXPECT_EQ(wizard.failureAdvice().has_value(), !passed && c.kept);
            // Finish warns about settings no test has tried.
            EXPECT_EQ(wizard.notVerifiedLine().has_value(), !(passed && c.kept));
        }
    }
}

// An answer that comes after the person changed what the test tried speaks for settings the page
// no longer holds: it is dropped with its certificate, the test ends, and Finish warns that
// nothing verified the settings. Put back as they were, the answer is theirs again.
TEST(SetupWizard, AnAnswerThatComesAfterAnEditOfWhatItTriedIsDropped) {
    // In the last row the port goes to 143 and back to 993 before the answer arrives, so the
    // settings again equal those tried. Merely noting that an edit had happened would wrongly drop
    // that answer.
    const std::vector<WizardEdit> cases{
        {"IMAP host", [](SetupWizard& w) { w.setImapHost("imap.example.org"); }, false},
        {"SMTP port", [](SetupWizard& w) { w.setSmtpPort(587); }, false},
        {"IMAP security", [](SetupWizard& w) { w.setImapSecurity(ConnectionSecurity::startTLS); }, false},
        {"user name", [](SetupWizard& w) { w.setUsername("ann"); }, false},
        {"password", [](SetupWizard& w) { w.setPassword("other"); }, false},
        {"the port put back", [](SetupWizard& w) { w.setImapPort(143); w.setImapPort(993); }, true}};
    // Describes the IMAP endpoint the test tried. It is handed over as a copy, so the same report
    // serves every round.
    TLSCertificateReport report;
    report.host = "mail.example.org";
    report.port = 993;
    for (const bool passed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (passed ? ", passed" : ", failed"));
            WizardPorts io;
            SetupWizard wizard(io.ports(), std::nullopt, 2, "ann@example.org", "", 0);
            startTestAtMailExampleOrg(wizard);
            // The edit below must fall while the answer is still open, or the round would check an
            // edit after the verdict instead.
            ASSERT_TRUE(wizard.testing);
            c.edit(wizard);
            if (passed) io.testReply({}, std::nullopt);
            else io.testReply({refused(MailError::timeout())}, report);
            // The test ends even when its answer is dropped. Left running, it would keep
            // canContinue false.
            EXPECT_FALSE(wizard.testing);
            EXPECT_EQ(wizard.testResult.has_value(), c.kept);
            EXPECT_EQ(wizard.testSuccessLine().has_value(), passed && c.kept);
            // A report can come only with a failure, as the probe answers only then, and it is
            // kept or dropped together with that failure.
            EXPECT_EQ(wizard.certificateReport.has_value(), !passed && c.kept);
            EXPECT_EQ(wizard.notVerifiedLine().has_value(), !(passed && c.kept));
            // A dropped answer reads as no test at all, even if it was a failure: the warning must
            // not say "test failed." about settings that were never tried.
            if (!c.kept) {
                EXPECT_NE(wizard.notVerifiedLine()->find("the connection test didn't run."), std::string::npos);
            }
        }
    }
}

TEST(SetupWizard, TestForAnUnknownProviderOffersTheGuessedHost) {
    WizardPorts io;
    SetupWizard wizard(io.ports(), std::nullopt, 2, "ann@example.org", "", 0);
    wizard.setEmail("ann@example.org");
    wizard.setPassword("pw");
    wizard.runTest();
    // The guesses imap.example.org and smtp.example.org went unanswered, which is when another
    // host name is worth offering.
    io.testReply({refused(MailError::timeout())}, std::nullopt);
    const auto hosts = wizard.guessedHosts();
    // The pair is read below, and reading an empty optional would be undefined.
    ASSERT_TRUE(hosts);
    EXPECT_EQ(hosts->first, "mail.example.org");
    wizard.tryHosts(hosts->first, hosts->second);
    // tryHosts fills in both hosts and starts the new test itself; no runTest call comes between.
    EXPECT_EQ(io.tested.back().smtp.host, "mail.example.org");
    EXPECT_FALSE(wizard.guessedHosts());  // cleared while the new test runs
    // A server that answered and refused the password: other names would not help.
    io.testReply({refused(MailError::authenticationFailed("NO [AUTHENTICATIONFAILED] Authentication failed."))},
                 std::nullopt);
    EXPECT_FALSE(wizard.guessedHosts());
}

// An address handed in (from the welcome window) is guessed at like a typed one; a domain check
// that finds nothing says what it looked up, while the fields still show the guesses.
TEST(SetupWizard, AHandedAddressGetsGuessesAndAFruitlessCheckSaysWhatItTried) {
    WizardPorts io;
    // The capital letter in the domain must not show in the guessed hosts, which are checked in
    // lower case below.
    SetupWizard wizard(io.ports(), std::nullopt, 0, "ann@Example.org", "", 0);
    EXPECT_EQ(wizard.presetID, "custom");
    EXPECT_EQ(wizard.imapHost, "imap.example.org");
    EXPECT_EQ(wizard.smtpHost, "smtp.example.org");
    EXPECT_FALSE(wizard.lookupLine());
    wizard.advance();
    io.mxReply({});
    // An empty answer ends the check without an error. The wizard moves on and keeps its guessed
    // hosts.
    io.discoverReply(std::nullopt);
    EXPECT_EQ(wizard.step, SetupWizard::credentialsStep);
    EXPECT_EQ(wizard.lookupLine(),
              "Corvane found no settings for example.org in its DNS records, its settings file or Thunderbird's "
              "provider database, so these servers are guesses.");
    // Written straight to the field and not through setImapHost, so lookupLine has to look at the
    // current host when it is called.
    wizard.imapHost = "mail.example.org";
    EXPECT_FALSE(wizard.lookupLine());  // the fields no longer show the guesses
    wizard.setEmail("ann@example.net");
    EXPECT_FALSE(wizard.lookupLine());  // another address, not yet looked up

    // Settings found by the check need no such line.
    SetupWizard found(io.ports(), std::nullopt, 0, "bo@example.org", "", 0);
    found.advance();
    io.mxReply({});
    io.discoverReply(settingsAt("mx.example.org", "mx.example.org", AutoconfigResult::Source::ispdb));
    EXPECT_FALSE(found.lookupLine());
}

TEST(SetupWizard, SaveHandsTheAccountOverAndAddAnotherStartsAgain) {
    WizardPorts io;
    // With 24 accounts the wizard suggests color 0, and after the save makes 25 it suggests 1, so
    // the suggestion wraps round instead of growing with the count.
    io.accounts = 24;
    SetupWizard wizard(io.ports(), std::string("fastmail"), 3, " ann@fastmail.com\t", " Ann ", 0);
    wizard.appear();
    EXPECT_EQ(wizard.colorIndex, 0);
    wizard.setPassword("pw");
    // Set after appear, which gives the suggested color. The saved account must carry this choice.
    wizard.colorIndex = 5;
    io.addError = "The disk is full.";
    // True asks to go on with another account after saving. Here the port refuses, so the wizard
    // must stay on the finish step and keep what was entered, and the second try below succeeds
    // without typing anything again.
    wizard.save(true);
    EXPECT_EQ(wizard.saveError, "The disk is full.");
    EXPECT_EQ(wizard.step, SetupWizard::finishStep);

    io.addError.reset();
    wizard.save(true);
    ASSERT_EQ(io.added.size(), 1U);
    const MailAccount& account = io.added[0].first;
    EXPECT_EQ(account.email, "ann@fastmail.com");
    EXPECT_EQ(account.name, "Ann");
    EXPECT_EQ(account.presetID, "fastmail");
    EXPECT_EQ(account.colorIndex, 5);
    EXPECT_EQ(io.added[0].second, "pw");
    EXPECT_EQ(wizard.step, SetupWizard::youStep);
    EXPECT_EQ(wizard.addedLine(), "Added ann@fastmail.com. Next account:");
    // The next round keeps the name as typed, spaces included, although the saved account got
    // "Ann". The provider is kept too, while address, password and user name are cleared.
    EXPECT_EQ(wizard.name, " Ann ");
    EXPECT_EQ(wizard.presetID, "fastmail");
    EXPECT_TRUE(wizard.email.empty() && wizard.password.empty() && wizard.username.empty());
    EXPECT_EQ(wizard.colorIndex, 1);  // 25 accounts
    EXPECT_FALSE(wizard.saveError);

    wizard.setEmail("bo@fastmail.com");
    wizard.setPassword("pw2");
    // Jumps over the servers step, so this account is saved without a connection test.
    wizard.step = SetupWizard::finishStep;
    wizard.save(false);
    // Only save(false) closes the wizard: neither the refused save nor the one that went on to
    // another account called dismiss.
    EXPECT_EQ(io.dismissed, 1);
    // A custom account is stored without a preset id.
    SetupWizard custom(io.ports(), std::nullopt, 3, "cy@example.org", "", 0);
    EXPECT_FALSE(custom.makeAccount().presetID);
}

TEST(SetupWizard, FooterAndHeaderFollowTheStep) {
    WizardPorts io;
    SetupWizard wizard(io.ports(), std::string("outlook"), 0, "ann@outlook.com", "", 0);
    EXPECT_FALSE(wizard.backShown());
    EXPECT_TRUE(wizard.continueShown());
    wizard.advance();
    EXPECT_TRUE(wizard.backShown());
    EXPECT_EQ(wizard.stepAccessibilityLabel(), "Step 2 of 4: Sign In");
    EXPECT_EQ(wizard.selectedTile(), "outlook");
    // Two presets share one tile, so switching between them must leave the same tile marked.
    wizard.applyPreset("microsoft365");
    EXPECT_EQ(wizard.selectedTile(), "outlook");
    wizard.step = SetupWizard::finishStep;
    EXPECT_FALSE(wizard.continueShown());
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// The sign-in page says which account Microsoft signed in with only when it is the typed address;
// another account is said plainly before anything is saved.
TEST(SetupWizard, ASignInWithAnotherMicrosoftAccountIsSaidOnTheSignInPage) {
    const struct {
        std::optional<std::string> signedInAs;
        bool other;
    } cases[] = {{std::string("ANN@outlook.com"), false}, {std::nullopt, false}, {std::string("kid@outlook.com"), true}};
    for (const auto& c : cases) {
        WizardPorts io;
        MicrosoftSignInReply reply;
        // WizardPorts sets up no Microsoft sign-in, so it is added to this copy before the wizard
        // takes it over.
        SetupWizard::Ports ports = io.ports();
        ports.microsoftSignInAvailable = true;
        // Captures the local reply by reference; it is declared ahead of the wizard and so
        // outlives it.
        ports.signInWithMicrosoft = [&reply](std::string, MicrosoftSignInReply given) { reply = std::move(given); };
        SetupWizard wizard(std::move(ports), std::string("outlook"), SetupWizard::credentialsStep, "ann@outlook.com",
                           "Ann", 0);
        wizard.signIn();
        ASSERT_TRUE(reply);
        OAuthTokenSet tokens;
        tokens.accessToken = "at";
        tokens.refreshToken = "rt";
        reply(tokens, std::nullopt, c.signedInAs);
        EXPECT_EQ(wizard.otherAccountWarning().has_value(), c.other) << c.signedInAs.value_or("none");
        // This line and the warning exclude each other. It shows the address as typed, not in the
        // spelling that came back.
        EXPECT_EQ(wizard.signedInLine(), c.other ? std::nullopt : std::optional<std::string>("Signed in as ann@outlook.com"));
    }
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// An app-password provider leads through its own page: heading, steps and the link to the page
// where the password is made; a provider the wizard doesn't know gets the general guidance.
TEST(SetupWizard, AnAppPasswordProviderShowsItsGuidance) {
    WizardPorts io;
    SetupWizard fastmail(io.ports(), std::string("fastmail"), SetupWizard::credentialsStep, "ann@fastmail.com", "", 0);
    EXPECT_EQ(fastmail.stepTitles()[1], "App Password");
    EXPECT_EQ(fastmail.appPasswordHeading(), "Create an app password for Fastmail");
    // Guidance and steps take each other's place: Fastmail has steps and no general guidance, the
    // custom provider below has guidance and neither steps nor a link.
    EXPECT_FALSE(fastmail.appPasswordGuidance());
    EXPECT_FALSE(fastmail.appPasswordSteps().empty());
    EXPECT_EQ(fastmail.appPasswordURL(), "https://app.fastmail.com/settings/security/devicekeys");
    EXPECT_EQ(fastmail.appPasswordLinkLabel(), "Open Fastmail's App-Password Page");

    SetupWizard other(io.ports(), std::nullopt, SetupWizard::credentialsStep, "ann@example.org", "", 0);
    other.pickProvider("custom");
    EXPECT_EQ(other.appPasswordHeading(), "Your mail password");
    EXPECT_TRUE(other.appPasswordGuidance());
    EXPECT_TRUE(other.appPasswordSteps().empty());
    EXPECT_FALSE(other.appPasswordURL());
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// "Test Again" shows only for a refusal that passes by itself, with its wait; the Google account's
// pages show on Gmail's App Password page and under a failed Gmail test, opened for the address.
TEST(SetupWizard, TestAgainAndGoogleLinksFollowTheFailure) {
    // The first two rows are the same kind of error, so the server's text decides the wait: 30
    // seconds for "[UNAVAILABLE]", 10 for the web browser message. A wrong password or a timeout
    // gets no button.
    const struct {
        const char* what;
        IMAPClientError error;
        int wait;  // 0: no button
    } cases[] = {
        {"limited for a moment", refused(MailError::temporarilyRefused("[UNAVAILABLE] try later")), 30},
        {"confirm in a browser", refused(MailError::temporarilyRefused("Please log in via your web browser")),
         10},
        {"wrong password", refused(MailError::authenticationFailed("Invalid credentials")), 0},
        {"no connection", refused(MailError::timeout()), 0},
    };
    for (const auto& c : cases) {
        const auto button = TestAgainButton::forFailure(c.error);
        // A missing button is read as 0 so that it can be compared with the table.
        EXPECT_EQ(button ? button->waitSeconds : 0, c.wait) << c.what;
        if (!button) continue;
        EXPECT_EQ(button->title, "Test Again");
        EXPECT_EQ(button->waitingTitle, "Test Again Shortly\u2026");
        EXPECT_EQ(button->help, "Try signing in again.");
        EXPECT_EQ(button->waitingHelp,
                  "Waiting " + std::to_string(c.wait) + " seconds so the server's limit can clear.");
        EXPECT_EQ(button->waitingHint, "Available in about " + std::to_string(c.wait) + " seconds");
    }

    WizardPorts io;
    // The leading space is deliberate input: the links and notes below must carry the trimmed
    // address.
    SetupWizard gmail(io.ports(), std::string("gmail"), SetupWizard::credentialsStep, " ann@gmail.com", "",
                      0);
    // Kept as a value, to be compared later with the links shown under the failed test.
    const auto links = gmail.appPasswordGoogleLinks();
    ASSERT_TRUE(links);
    EXPECT_EQ(links->appPasswordURL, "https://myaccount.google.com/apppasswords?authuser=ann@gmail.com");
    EXPECT_NE(links->twoStepURL.find("authuser=ann@gmail.com"), std::string::npos);
    EXPECT_EQ(links->notes.back(),
              "Opens for ann@gmail.com. If Google shows a different account, switch to ann@gmail.com before "
              "creating "
              "the password.");
    EXPECT_FALSE(gmail.appPasswordURL());  // the Google links stand in for the generic one
    EXPECT_FALSE(gmail.failedTestGoogleLinks());
    // Sixteen letters, because Gmail's page doesn't let a shorter password through to the servers
    // step, where the test starts.
    gmail.setPassword("abcd efgh ijkl mnop");
    gmail.advance();
    ASSERT_EQ(io.tested.size(), 1U);
    io.testReply({refused(MailError::temporarilyRefused("[UNAVAILABLE] try later"))}, std::nullopt);
    EXPECT_EQ(gmail.testAgain()->waitSeconds, 30);
    EXPECT_EQ(gmail.failedTestGoogleLinks(), links);
    gmail.runTest();  // a new test clears the failure and both with it
    EXPECT_FALSE(gmail.testAgain());
    EXPECT_FALSE(gmail.failedTestGoogleLinks());

    SetupWizard fastmail(io.ports(), std::string("fastmail"), SetupWizard::credentialsStep,
                         "ann@fastmail.com", "", 0);
    EXPECT_FALSE(fastmail.appPasswordGoogleLinks());
}

}  // namespace
}  // namespace corvane
