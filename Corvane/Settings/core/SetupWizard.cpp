/*
 * Moves one new mail account from a typed address to a saved account, keeping the fields, the
 * servers and the evidence about them in step. Choosing a preset, guessing from the address and
 * discovering settings all fill the same server fields, and the setters drop test results that the
 * new input makes stale. An address without a preset leaves the first page through an asynchronous
 * domain check, whose replies look at the state again before they write to it. The test and the
 * save both build their account from the current fields. The page texts are worked out from that
 * state on request, so the change notification is what tells a view to ask again.
 */
#include "Settings/core/SetupWizard.h"

#include <algorithm>

#include "Accounts/PasswordProviderPresets.h"
#include "MIME/MailAddress.h"
#include "MailStore/core/SignInAdvice.h"
#include "MessageList/AccountPalette.h"
#include "MailStore/core/SignInAdvice.h"
#include "Settings/core/MicrosoftSignIn.h"
#include "SignIn/AppPassword.h"
#include "SignIn/ProviderDetector.h"
#include "Support/LinuxWording.h"
#include "Support/Text.h"

namespace corvane {

namespace {

std::string trimmedCopy(std::string_view text) { return std::string(text::trimSpacesAndTabs(text)); }

std::string lowered(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because tolower has undefined behaviour for negative
    // values other than EOF, which a plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The host is the domain or one of its subdomains, or a server of a built-in provider.
bool hostVouchedFor(std::string_view rawHost, std::string_view domain) {
    std::string host = lowered(text::trimSpacesAndTabs(rawHost));
    // A fully qualified name may end in a dot, so "imap.example.org." has to compare equal to
    // "imap.example.org".
    if (host.ends_with('.')) host.pop_back();
    // A blank host names no server outside the domain, so it does not call for confirmation.
    if (host.empty()) return true;
    // The added dot makes the suffix match stop at a label boundary. For the domain example.org,
    // "imap.example.org" matches and "mailexample.org" does not. Only the host was lowered above;
    // the domain is compared as it was passed in.
    if (!domain.empty() && (host == domain || host.ends_with("." + std::string(domain)))) return true;
    return std::ranges::any_of(AccountPreset::allWithPasswordProviders(), [&](const AccountPreset& preset) {
        return lowered(preset.imap.host) == host || lowered(preset.smtp.host) == host;
    });
}

}  // namespace

// Members are initialised in the order the header declares them, so username can copy email only
// while email is declared first. The start step is taken as given, without a range check.
SetupWizard::SetupWizard(Ports ports, std::optional<std::string> presetIDArgument, int startStep, std::string address,
                         std::string displayName, int colour)
    : step(startStep),
      name(std::move(displayName)),
      email(std::move(address)),
      presetID(customID),
      username(email),
      colorIndex(colour),
      ports_(std::move(ports)),
      self_(std::make_shared<SetupWizard*>(this)) {
    // An explicit preset id wins; the address is consulted only when that id finds nothing. The
    // preset is copied in here directly instead of through applyPreset, since there are no earlier
    // results to clear.
    std::optional<AccountPreset> found = AccountPreset::withID(presetIDArgument);
    if (!found && !email.empty()) found = ProviderDetector::guess(email).preset;
    if (found) {
        presetID = found->id;
        useServers(found->imap, found->smtp);
        smtpSavesSent = found->smtpSavesSentCopy;
    } else if (!email.empty()) {
        // An address handed in is guessed at as a typed one is, so a domain check that finds
        // nothing still leaves names to try.
        const auto guess = ProviderDetector::guess(trimmedEmail());
        useServers(guess.imap, guess.smtp);
    }
}

// Clearing the pointer matters beyond letting self_ expire. If discovery answers synchronously,
// the outer lookup callback still holds a lock, so the inner lock succeeds even when the wizard
// has gone; the null pointer is then what stops the callback.
SetupWizard::~SetupWizard() { *self_ = nullptr; }

// Overwrites all six server fields without dropping the test result or notifying anyone. Callers
// that run after construction must do both themselves.
void SetupWizard::useServers(const ServerSettings& imap, const ServerSettings& smtp) {
    imapHost = imap.host;
    imapPort = imap.port;
    imapSecurity = imap.security;
    smtpHost = smtp.host;
    smtpPort = smtp.port;
    smtpSecurity = smtp.security;
}

// The handler is empty until setOnChange is called, hence the check.
void SetupWizard::changed() {
    if (onChange_) onChange_();
}

// --- Derived ---------------------------------------------------------------------------------

std::optional<AccountPreset> SetupWizard::preset() const { return AccountPreset::withID(presetID); }

// This choice decides the second page's title, the kind of credential, the secret that is saved
// and the account's auth setting. Setting useAppPassword turns all of them to the password path
// while the preset stays the same.
bool SetupWizard::usesMicrosoftSignIn() const {
    return SignInAdvice::isMicrosoftPreset(presetID) && !useAppPassword;
}

// The list must keep as many entries as stepCount, because stepAccessibilityLabel indexes it with
// a step clamped to that count.
std::vector<std::string> SetupWizard::stepTitles() const {
    return {"You", usesMicrosoftSignIn() ? "Sign In" : "App Password", "Servers", "Finish"};
}

std::string SetupWizard::trimmedEmail() const { return trimmedCopy(email); }

std::string SetupWizard::cleanedPassword() const {
    return SignInAdvice::cleanedPassword(password, presetID);
}

bool SetupWizard::credentialsReady() const {
    if (usesMicrosoftSignIn()) return oauthTokens.has_value();
    return SignInAdvice::appPasswordWarning(password, presetID);
}

// The test signs in with the access token alone, whereas save stores the whole serialized token
// set.
std::optional<MailCredential> SetupWizard::credential() const {
    if (usesMicrosoftSignIn()) {
        if (!oauthTokens) return std::nullopt;
        return MailCredential::oauth2(oauthTokens->accessToken);
    }
    if (!credentialsReady()) return std::nullopt;
    return MailCredential::password(cleanedPassword());
}

// One unencrypted end is enough: IMAP over TLS with SMTP set to none on a remote host still counts
// as insecure. No encryption is accepted only for loopback hosts.
bool SetupWizard::insecureHost() const {
    return (imapSecurity == ConnectionSecurity::none && !ConnectionSecurity::isLoopbackHost(imapHost)) ||
           (smtpSecurity == ConnectionSecurity::none && !ConnectionSecurity::isLoopbackHost(smtpHost));
}

bool SetupWizard::serversValid() const {
    return !imapHost.empty() && !smtpHost.empty() && imapPort > 0 && smtpPort > 0 && !insecureHost();
}

// Also decides whether the account can be added, through addEnabled. The Finish page checks the
// address, servers and credentials again, because an earlier page may have been changed since, but
// it does not demand a passed test.
bool SetupWizard::canContinue() const {
    const bool addressValid = MailAddress::looksValid(trimmedEmail());
    switch (step) {
    case youStep: return addressValid;
    case credentialsStep: return credentialsReady();
    case serversStep: return serversValid() && !username.empty() && !testing;
    default: return serversValid() && addressValid && credentialsReady();
    }
}

// Reads the current host fields, so new servers must be stored before this is asked.
bool SetupWizard::hostsOutsideDomain() const {
    const std::string domain = ProviderDetector::guess(email).domain;
    return !hostVouchedFor(imapHost, domain) || !hostVouchedFor(smtpHost, domain);
}

// --- Flow ------------------------------------------------------------------------------------

void SetupWizard::appear() {
    // Zero stands for no colour chosen yet, so a colour passed to the constructor is kept.
    // Otherwise the account count wraps around the palette: with n colours, the account added
    // after n existing ones gets index 0 again.
    if (colorIndex != 0) return;
    colorIndex = static_cast<int>(ports_.accountCount() % AccountPalette::count);
    changed();
}

void SetupWizard::advance() {
    // The step does not move here; finishDomainCheck moves it once the answers are in. Settings
    // found by discovery leave the preset custom, so going back and continuing again repeats the
    // check.
    if (step == youStep && presetID == customID && !providerPicked) {
        checkDomain();
        return;
    }
    // Continuing from the Servers page counts as the person's confirmation. It must be tested
    // before the step changes, otherwise arriving on that page would clear the flag and the test
    // below would sign in to unconfirmed hosts.
    if (step == serversStep) serversNeedConfirmation = false;
    step += 1;
    changed();
    // Arriving on the Servers page starts the test by itself, unless a verdict already exists or
    // the hosts await confirmation. The flag has to be checked here because runTest clears it
    // instead of obeying it.
    if (step == serversStep && !testResult && !serversNeedConfirmation) runTest();
}

void SetupWizard::back() {
    if (step <= youStep) return;
    step -= 1;
    changed();
}

void SetupWizard::cancel() { ports_.dismiss(); }

void SetupWizard::checkDomain() {
    const std::string domain = ProviderDetector::guess(email).domain;
    // Set before the port is called, since a port that answers at once would clear the flag first
    // and it would then stay on. While it is set, both Back and Continue are disabled.
    checkingDomain = true;
    changed();
    // Without an MX lookup the discovery port is not asked either, and the servers stay as they
    // are.
    if (!ports_.lookupMX) {
        finishDomainCheck();
        return;
    }
    std::weak_ptr<SetupWizard*> weak = self_;
    ports_.lookupMX(domain, [weak](std::vector<MXRecords::MXRecord> records) {
        const auto alive = weak.lock();
        if (!alive || *alive == nullptr) return;
        SetupWizard& wizard = **alive;
        // A provider may have been picked while the lookup ran. The person's choice wins over a
        // late answer, which then only ends the check.
        const bool stillOpen = wizard.presetID == customID && !wizard.providerPicked;
        if (const auto id = MXRecords::presetID(records); id && stillOpen) {
            wizard.applyPreset(*id);
            // Has to follow applyPreset, which resets this flag.
            wizard.foundByMX = true;
            wizard.finishDomainCheck();
            return;
        }
        if (!stillOpen || !wizard.ports_.discover) {
            wizard.finishDomainCheck();
            return;
        }
        wizard.ports_.discover(wizard.trimmedEmail(), [weak](std::optional<AutoconfigResult> result) {
            const auto alive = weak.lock();
            if (!alive || *alive == nullptr) return;
            SetupWizard& wizard = **alive;
            // The state is checked again because discovery is a second wait. A result that arrives
            // after a provider was picked is dropped without setting lookupFoundNothing, since
            // something was in fact found.
            if (result && wizard.presetID == customID && !wizard.providerPicked) wizard.applyAutoconfig(*result);
            else if (!result) wizard.lookupFoundNothing = true;
            wizard.finishDomainCheck();
        });
    });
}

void SetupWizard::finishDomainCheck() {
    checkingDomain = false;
    // Sets the page outright instead of counting up, so the check ends on the credentials page
    // whichever branch finished it.
    step = credentialsStep;
    changed();
}

void SetupWizard::applyPreset(const std::string& id) {
    // Compared while presetID still holds the old id. Tokens survive a switch between two
    // Microsoft presets, but moving from a Microsoft preset to another provider, or the other way,
    // discards them along with the choice of an app password.
    if (SignInAdvice::isMicrosoftPreset(presetID) != SignInAdvice::isMicrosoftPreset(id)) {
        oauthTokens.reset();
        useAppPassword = false;
    }
    presetID = id;
    // What was learned about the previous servers goes before the new ones are filled in: the
    // verdict, the sign-in error, the discovery source and the confirmation request.
    testResult.reset();
    signInError.reset();
    autoconfigSource.reset();
    foundByMX = false;
    serversNeedConfirmation = false;
    lookupFoundNothing = false;
    if (const auto found = preset()) {
        useServers(found->imap, found->smtp);
        smtpSavesSent = found->smtpSavesSentCopy;
    } else {
        // The custom id has no preset, so the fields fall back to names guessed from the address.
        const auto guess = ProviderDetector::guess(email);
        useServers(guess.imap, guess.smtp);
        smtpSavesSent = false;
    }
    changed();
}

void SetupWizard::applyAutoconfig(const AutoconfigResult& result) {
    useServers(result.imap, result.smtp);
    // A login name the person typed outranks the one discovery reports.
    if (result.username && !result.username->empty() && !usernameEdited) username = *result.username;
    autoconfigSource = result.source;
    lookupFoundNothing = false;
    testResult.reset();
    // The provider database is asked for the address's own domain over verified HTTPS; the other
    // sources can be steered by whoever answers the domain's DNS.
    serversNeedConfirmation = result.source != AutoconfigResult::Source::ispdb && hostsOutsideDomain();
    changed();
}

void SetupWizard::setEmail(std::string text) {
    if (text::trimSpacesAndTabs(text) != text::trimSpacesAndTabs(email)) {
        oauthTokens.reset();
        signInError.reset();
        foundByMX = false;
        autoconfigSource.reset();
        serversNeedConfirmation = false;
        lookupFoundNothing = false;
    }
    email = std::move(text);
    if (!usernameEdited) username = trimmedEmail();
    const auto guess = ProviderDetector::guess(trimmedEmail());
    if (guess.preset) {
        // Applying the same preset again on each keystroke would overwrite servers edited by hand,
        // so only a different preset is applied.
        if (guess.preset->id != presetID) applyPreset(guess.preset->id);
    } else if (presetID == customID) {
        useServers(guess.imap, guess.smtp);
    }
    testResult.reset();
    changed();
}

void SetupWizard::pickProvider(const std::string& tileID) {
    // Marks the choice as deliberate, which keeps advance from starting a domain check even for
    // the custom tile and makes late lookup answers give way.
    providerPicked = true;
    applyPreset(tileID);
}

void SetupWizard::setPassword(std::string text) {
    password = std::move(text);
    testResult.reset();
    changed();
}

void SetupWizard::setUsername(std::string text) {
    username = std::move(text);
    // From here on neither typing an address nor discovery replaces the login name, until the form
    // is reset for the next account.
    usernameEdited = true;
    testResult.reset();
    changed();
}

void SetupWizard::setImapHost(std::string text) { setTested(imapHost, std::move(text)); }
void SetupWizard::setSmtpHost(std::string text) { setTested(smtpHost, std::move(text)); }
void SetupWizard::setImapPort(std::int64_t port) { setTested(imapPort, port); }
void SetupWizard::setSmtpPort(std::int64_t port) { setTested(smtpPort, port); }
void SetupWizard::setImapSecurity(ConnectionSecurity security) { setTested(imapSecurity, security); }
void SetupWizard::setSmtpSecurity(ConnectionSecurity security) { setTested(smtpSecurity, security); }

// The definition can stay in this source file because its only uses are the six setters above. The
// certificate report goes together with the verdict, since it may describe a server that is no
// longer entered.
template <class Setting>
void SetupWizard::setTested(Setting& setting, Setting value) {
    if (setting == value) return;
    setting = std::move(value);
    testResult.reset();
    certificateReport.reset();
    changed();
}

void SetupWizard::setUseAppPassword() {
    useAppPassword = true;
    changed();
}

void SetupWizard::signIn() {
    // One sign-in at a time: a second press returns here while the first is pending. The flag is
    // raised before the port is called, so that an immediate answer can lower it again.
    if (signingIn || !ports_.signInWithMicrosoft) return;
    signingIn = true;
    signInError.reset();
    changed();
    std::weak_ptr<SetupWizard*> weak = self_;
    ports_.signInWithMicrosoft(trimmedEmail(), [weak](std::optional<OAuthTokenSet> tokens,
                                                       std::optional<std::string> error,
                                                       std::optional<std::string> account) {
        const auto alive = weak.lock();
        if (!alive || *alive == nullptr) return;
        SetupWizard& wizard = **alive;
        if (tokens) {
            wizard.oauthTokens = std::move(tokens);
            wizard.signedInAs = std::move(account);
            wizard.testResult.reset();
        } else {
            // The error may be empty, as for a cancelled sign-in, and then no message is shown.
            // Tokens from an earlier successful sign-in stay in place.
            wizard.signInError = std::move(error);
        }
        wizard.signingIn = false;
        wizard.changed();
    });
}

// Does nothing, without a message, when the servers are invalid or no credential can be formed.
// Advance relies on that, as it calls this without checking either.
void SetupWizard::runTest() {
    if (!serversValid()) return;
    const auto login = credential();
    if (!login) return;
    // The account is a snapshot, so edits made while the test runs do not alter what is being
    // tested.
    MailAccount account = makeAccount();
    auto reply = begin();
    // Getting this far counts as consent to sign in to these hosts. Callers that act without the
    // person asking must look at the flag first, as advance does.
    serversNeedConfirmation = false;
    changed();
    if (!ports_.testConnection) return;
    ports_.testConnection(std::move(account), *login, std::move(reply));
}

void SetupWizard::tryHosts(const std::string& imap, const std::string& smtp) {
    // Both names are written directly, because the setters would notify after the first one and
    // show a mixed pair. Ports and security stay as they were.
    imapHost = imap;
    smtpHost = smtp;
    runTest();
}

MailAccount SetupWizard::makeAccount() const {
    // Each call draws a new random id, so the account that was tested and the one that is saved do
    // not share one. The custom id is turned into no preset, which keeps it out of the stored
    // account.
    MailAccount account(Uuid::random(), trimmedEmail(), trimmedCopy(name), trimmedCopy(username),
                        ServerSettings{trimmedCopy(imapHost), imapPort, imapSecurity},
                        ServerSettings{trimmedCopy(smtpHost), smtpPort, smtpSecurity}, smtpSavesSent,
                        presetID == customID ? std::nullopt : std::optional<std::string>(presetID), std::nullopt,
                        colorIndex);
    if (usesMicrosoftSignIn()) account.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    return account;
}

void SetupWizard::save(bool addAnother) {
    std::optional<std::string> secret;
    if (usesMicrosoftSignIn()) {
        if (oauthTokens) secret = oauthTokens->serialized();
    } else {
        secret = cleanedPassword();
    }
    const MailAccount account = makeAccount();
    // A failure leaves the wizard open with its fields intact, so the person can correct them and
    // save again. Without an addAccount port the save counts as successful.
    if (auto failure = ports_.addAccount ? ports_.addAccount(account, std::move(secret)) : std::nullopt) {
        saveError = std::move(failure);
        changed();
        return;
    }
    if (addAnother) {
        resetForNextAccount();
        return;
    }
    // Keep this call last: closing the wizard may destroy this object, so no member should be used
    // after it.
    ports_.dismiss();
}

void SetupWizard::resetForNextAccount() {
    // Taken before the address is cleared, as addedLine shows it on the next round. The display
    // name is left for the next account.
    lastAdded = trimmedEmail();
    email.clear();
    username.clear();
    password.clear();
    usernameEdited = false;
    oauthTokens.reset();
    signInError.reset();
    testResult.reset();
    saveError.reset();
    certificateReport.reset();
    foundByMX = false;
    autoconfigSource.reset();
    serversNeedConfirmation = false;
    lookupFoundNothing = false;
    // Counted again after the save, so the next account's colour takes the one just added into
    // account.
    colorIndex = static_cast<int>(ports_.accountCount() % AccountPalette::count);
    step = youStep;
    changed();
}

// --- Page texts ------------------------------------------------------------------------------

std::optional<std::string> SetupWizard::selectedTile() const {
    if (presetID == customID) return std::string(customID);
    const auto found = preset();
    if (!found) return std::nullopt;
    return PasswordProviderPresets::pickerID(*found);
}

std::string SetupWizard::domainStatusLine() const {
    const auto found = preset();
    if (!found)
        return "Any IMAP/SMTP provider works. Corvane checks your domain and guesses the servers; you can review "
               "them in a moment.";
    std::string line = foundByMX ? "Your domain's mail is hosted by " + found->name + "."
                                 : "Corvane knows " + found->name + "'s servers.";
    if (ConnectionSecurity::isLoopbackHost(found->imap.host))
        line += LinuxWording::localized(" You'll need Proton Mail Bridge running on this Mac.");
    else if (usesMicrosoftSignIn())
        line += " You'll sign in with Microsoft next.";
    else
        line += " You'll need an app password next.";
    return line;
}

std::optional<std::string> SetupWizard::addedLine() const {
    if (!lastAdded) return std::nullopt;
    return "Added " + *lastAdded + ". Next account:";
}

std::string SetupWizard::stepAccessibilityLabel() const {
    const auto titles = stepTitles();
    // Keeps the index inside the title list for a step outside 0 to 3.
    const int index = std::clamp(step, 0, stepCount - 1);
    return "Step " + std::to_string(step + 1) + " of " + std::to_string(stepCount) + ": " +
           titles[static_cast<std::size_t>(index)];
}

std::string SetupWizard::appPasswordHeading() const {
    const auto found = preset();
    return found ? "Create an app password for " + found->name : "Your mail password";
}

std::optional<std::string> SetupWizard::appPasswordGuidance() const {
    if (preset()) return std::nullopt;
    return "Use the password your provider gives mail apps. Many providers call it an app password; your normal "
           "password often won't work if two-step sign-in is on.";
}

std::vector<std::string> SetupWizard::appPasswordSteps() const {
    const auto found = preset();
    return found ? found->steps : std::vector<std::string>{};
}

std::optional<std::string> SetupWizard::appPasswordURL() const {
    const auto found = preset();
    // Gmail is handled by appPasswordGoogleLinks, which answers for that preset alone.
    if (!found || presetID == "gmail") return std::nullopt;  // the Google account links stand in for it
    return AppPassword::appPasswordURL(*found, email);
}

std::string SetupWizard::appPasswordLinkLabel() const {
    const auto found = preset();
    if (!found) return {};
    if (ConnectionSecurity::isLoopbackHost(found->imap.host)) return "About Proton Mail Bridge";
    return "Open " + found->name + "'s App-Password Page";
}

std::optional<std::string> SetupWizard::appPasswordNote() const {
    const auto found = preset();
    if (!found || !ConnectionSecurity::isLoopbackHost(found->imap.host)) return std::nullopt;
    return LinuxWording::localized(
        "Bridge uses its own certificate on this Mac. If the connection test reports an untrusted certificate, "
        "Corvane can't connect to Bridge yet.");
}

std::optional<std::string> SetupWizard::microsoftPasswordNote() const {
    if (!SignInAdvice::isMicrosoftPreset(presetID)) return std::nullopt;
    return "Many Microsoft accounts no longer accept app passwords. If the test fails, your account needs Microsoft "
           "sign-in.";
}

std::string SetupWizard::passwordPrompt() const {
    return presetID == "gmail" ? "16 letters, spaces are fine" : "Paste it here";
}

std::optional<std::string> SetupWizard::gmailPasswordHelp() const {
    return SignInAdvice::gmailPasswordHelp(password, presetID);
}

std::optional<std::string> SetupWizard::signedInLine() const {
    // The warning and this line exclude each other, so the typed address is not shown as signed in
    // when the browser used another account.
    if (!oauthTokens || otherAccountWarning()) return std::nullopt;
    return "Signed in as " + trimmedEmail();
}

std::optional<std::string> SetupWizard::otherAccountWarning() const {
    return MicrosoftSignIn::otherAccountWarning(oauthTokens, signedInAs, email);
}

std::string SetupWizard::signInUnavailableExplanation() const {
    return MicrosoftSignIn::signInUnavailableExplanation(presetID);
}

// Only a preset's servers are summed up in short form; custom servers show their fields even when
// the details are not open.
bool SetupWizard::showsSummary() const { return !showServers && preset().has_value(); }

std::string SetupWizard::summaryLine(const std::string& host, std::int64_t port, ConnectionSecurity security) const {
    // Gives "imap.example.org:993", a middle dot and the name of the security setting.
    return host + ":" + std::to_string(port) + " \u00b7 " + std::string(security.displayName());
}

std::optional<std::string> SetupWizard::insecureWarning() const {
    if (!insecureHost()) return std::nullopt;
    return LinuxWording::localized(
        "Corvane only connects without encryption to this Mac (localhost). Choose SSL/TLS or STARTTLS.");
}

std::optional<std::string> SetupWizard::foundUsingLine() const {
    if (!autoconfigSource || showServers) return std::nullopt;
    return "Found using " + std::string(AutoconfigResult::rawValue(*autoconfigSource)) +
           ". Check them with Test Connection.";
}

std::optional<std::string> SetupWizard::lookupLine() const {
    if (!lookupFoundNothing || preset()) return std::nullopt;
    const auto guess = ProviderDetector::guess(email);
    const std::string tried = "Corvane found no settings for " + guess.domain +
                              " in its DNS records, its settings file or Thunderbird's provider database";
    // With no guessed host there is nothing to call a guess, so the person is asked to enter the
    // servers instead.
    if (guess.imap.host.empty()) return tried + ". Enter the IMAP and SMTP servers your provider gives.";
    // Once the person types other names the fields no longer show the guesses.
    if (imapHost != guess.imap.host || smtpHost != guess.smtp.host) return std::nullopt;
    return tried + ", so these servers are guesses.";
}

std::optional<std::string> SetupWizard::confirmationLine() const {
    if (!serversNeedConfirmation) return std::nullopt;
    return "These servers are not at your address's domain. Corvane sends your password only after you check them "
           "and choose Test Connection.";
}

// Checks what runTest requires, and also that no test is already running.
bool SetupWizard::testEnabled() const { return !testing && serversValid() && credential().has_value(); }

std::optional<std::string> SetupWizard::testSuccessLine() const {
    if (!testResult || testResult->failure) return std::nullopt;
    return "Signed in to IMAP and SMTP.";
}

std::optional<std::string> SetupWizard::failureAdvice() const {
    if (!testResult || !testResult->failure) return std::nullopt;
    return adviceFor(presetID, email, usesMicrosoftSignIn());
}

std::optional<GoogleAccountLinks> SetupWizard::appPasswordGoogleLinks() const {
    if (presetID != "gmail") return std::nullopt;
    return GoogleAccountLinks::make(email);
}

std::optional<GoogleAccountLinks> SetupWizard::failedTestGoogleLinks() const {
    if (!testResult || !testResult->failure) return std::nullopt;
    return appPasswordGoogleLinks();
}

std::optional<std::pair<std::string, std::string>> SetupWizard::guessedHosts() const {
    // Other names help only when the server couldn't be reached; a refused password stays refused.
    if (!testResult || !testResult->failure || preset()) return std::nullopt;
    // Only the first pair of alternative names is offered, and none for a preset, whose servers
    // are known.
    if (!SignInAdvice::isConnectionFailure(*testResult->failure)) return std::nullopt;
    const auto hosts = ProviderDetector::guess(email).fallbackHosts();
    if (hosts.empty()) return std::nullopt;
    return hosts.front();
}

std::optional<std::string> SetupWizard::screenerLine() const {
    if (!ports_.screenerEnabled()) return std::nullopt;
    return "New senders will wait in the Screener until you let them in.";
}

std::optional<std::string> SetupWizard::notVerifiedLine() const {
    // Both a failed test and one that has not produced a result end up here, and the wording tells
    // them apart. Neither stops the account from being added.
    if (testResult && !testResult->failure) return std::nullopt;
    return std::string("Not verified \u2014 the connection test ") + (testResult ? "failed" : "didn't run") +
           ". You can add the account anyway and fix it later in Settings \u25b8 Accounts.";
}

}  // namespace corvane
