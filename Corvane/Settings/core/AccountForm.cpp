/*
 * Holds the editable state of one mail account and derives from it what can be shown, tested and
 * saved. Edits change the fields, some also drop a test result or tokens that no longer fit, and
 * then call changed() so a listener can read the derived values again. Testing and saving both
 * build the account with makeAccount(), so they work from the same trimmed fields. A newly typed
 * password or token set goes before the stored secret, which is asked for through the ports at
 * each use rather than kept here.
 */
#include "Settings/core/AccountForm.h"

#include "MIME/MailAddress.h"
#include "MailStore/core/SignInAdvice.h"
#include "MessageList/AccountPalette.h"
#include "MailStore/core/SignInAdvice.h"
#include "Settings/core/MicrosoftSignIn.h"
#include "SignIn/AppPassword.h"
#include "Support/LinuxWording.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr std::string_view formCustomID = "custom";

std::string formTrimmed(std::string_view text) { return std::string(text::trimSpacesAndTabs(text)); }

// An unencrypted connection counts as insecure unless the host is loopback, whose traffic does not
// leave the machine.
bool insecureServer(ConnectionSecurity security, const std::string& host) {
    return security == ConnectionSecurity::none && !ConnectionSecurity::isLoopbackHost(host);
}

}  // namespace

AccountForm::AccountForm(Ports ports, std::optional<MailAccount> account, std::optional<std::string> preset)
    : editing(std::move(account)), presetID(formCustomID), ports_(std::move(ports)),
      self_(std::make_shared<AccountForm*>(this)) {
    if (editing) {
        presetID = editing->presetID.value_or(std::string(formCustomID));
        name = editing->name;
        email = editing->email;
        username = editing->username;
        // The saved username counts as typed by hand, so correcting the address later does not
        // overwrite it.
        usernameEdited = true;
        useServers(editing->imap, editing->smtp);
        smtpSavesSent = editing->smtpSavesSentCopy;
        useOAuth = editing->usesOAuth();
        // Returning here keeps the preset argument from replacing the saved servers.
        return;
    }
    if (const auto found = AccountPreset::withID(preset)) {
        presetID = found->id;
        useServers(found->imap, found->smtp);
        smtpSavesSent = found->smtpSavesSentCopy;
    }
}

// Clears the shared pointer before the members go, so a late sign-in reply finds no form to touch.
AccountForm::~AccountForm() { *self_ = nullptr; }

void AccountForm::changed() {
    if (onChange_) onChange_();
}

void AccountForm::useServers(const ServerSettings& imap, const ServerSettings& smtp) {
    imapHost = imap.host;
    imapPort = imap.port;
    imapSecurity = imap.security;
    smtpHost = smtp.host;
    smtpPort = smtp.port;
    smtpSecurity = smtp.security;
}

// --- Edits -------------------------------------------------------------------------------------

void AccountForm::setPresetID(std::string id) {
    // Choosing the same provider again must not reset servers that were edited by hand.
    if (id == presetID) return;
    presetID = std::move(id);
    // Leaving the Microsoft providers always returns to password sign-in.
    if (!SignInAdvice::isMicrosoftPreset(presetID) && useOAuth) {
        useOAuth = false;
        oauthTokens.reset();
        signInError.reset();
    }
    // An id without a preset leaves the servers already in the fields as they are.
    if (const auto found = AccountPreset::withID(presetID)) {
        useServers(found->imap, found->smtp);
        smtpSavesSent = found->smtpSavesSentCopy;
        testResult.reset();
    }
    changed();
}

void AccountForm::setEmail(std::string text) {
    email = std::move(text);
    const std::string trimmed = formTrimmed(email);
    // A sign-in belongs to the address it was made for.
    oauthTokens.reset();
    // Until it is edited by hand, the username follows the address without its outer spaces and
    // tabs.
    if (!usernameEdited) username = trimmed;
    // Only a new account changes provider to suit its address; an edited one keeps its own.
    // setPresetID() reports a change itself, so the listener can run twice for one edit.
    if (!editing) {
        if (const auto found = AccountPreset::detect(trimmed); found && found->id != presetID) setPresetID(found->id);
    }
    testResult.reset();
    changed();
}

void AccountForm::setUsername(std::string text) {
    username = std::move(text);
    // Even an emptied username counts as edited and no longer follows the address.
    usernameEdited = true;
    changed();
}

void AccountForm::setPassword(std::string text) {
    password = std::move(text);
    testResult.reset();
    changed();
}

void AccountForm::setColor(int index) {
    chosenColor = index;
    changed();
}

// --- Derived -----------------------------------------------------------------------------------

std::vector<AccountForm::ProviderOption> AccountForm::providerOptions() const {
    std::vector<ProviderOption> options;
    bool listed = presetID == formCustomID;
    for (const auto& preset : AccountPreset::all()) {
        options.push_back({preset.id, preset.name});
        listed = listed || preset.id == presetID;
    }
    options.push_back({std::string(formCustomID), "Other IMAP/SMTP"});
    // The current preset may be missing from all(); adding it at the end keeps the selection among
    // the options.
    if (!listed) {
        if (const auto found = AccountPreset::withID(presetID)) options.push_back({found->id, found->name});
    }
    return options;
}

bool AccountForm::imapInsecure() const { return insecureServer(imapSecurity, imapHost); }
bool AccountForm::smtpInsecure() const { return insecureServer(smtpSecurity, smtpHost); }

std::optional<PasswordState> AccountForm::storedState() const {
    // A new account has no stored state, which storedSecretMatches() reads as no usable secret and
    // storedProblem() as no problem.
    if (!editing) return std::nullopt;
    return ports_.passwordState(editing->id);
}

bool AccountForm::storedSecretMatches() const {
    const auto state = storedState();
    if (!state || !state->isAvailable()) return false;
    const auto secret = ports_.storedSecret(editing->id);
    if (!secret) return false;
    // Compares the kind of secret, not its validity. If an account with a stored token set is
    // switched to a password, this is true == false, so the stored secret does not count and a
    // password must be typed.
    return OAuthTokenSet::fromSerialized(*secret).has_value() == useOAuth;
}

std::string AccountForm::passwordPrompt() const {
    if (!editing) return "Required";
    const auto state = storedState();
    // An unknown or loading state is told apart first; storedSecretMatches() would also be false
    // for it and give a plain "Required".
    if (!state || state->isLoading()) return LinuxWording::localized("Required (waiting for Keychain access)");
    if (state->isNeeded()) return "Required: password needed";
    return storedSecretMatches() ? "Leave empty to keep the current one" : "Required";
}

std::optional<std::string> AccountForm::storedProblem() const {
    const auto state = storedState();
    if (!state) return std::nullopt;
    if (const auto* needed = std::get_if<PasswordState::Needed>(&state->value)) return needed->reason;
    return std::nullopt;
}

bool AccountForm::addressValid() const { return MailAddress::looksValid(formTrimmed(email)); }

std::string AccountForm::cleanedPassword() const {
    return SignInAdvice::cleanedPassword(password, presetID);
}

bool AccountForm::passwordAcceptable() const {
    return password.empty() || SignInAdvice::appPasswordWarning(password, presetID);
}

bool AccountForm::credentialReady() const {
    if (useOAuth) return oauthTokens.has_value() || storedSecretMatches();
    // The password is judged after cleaning, so input that cleans to nothing counts as not typed.
    return !cleanedPassword().empty() || storedSecretMatches();
}

bool AccountForm::canTest() const {
    // Looks at the form only and contacts no server. A running sign-in blocks the test because its
    // reply may replace the credential.
    return !imapInsecure() && !smtpInsecure() && !imapHost.empty() && !smtpHost.empty() && !username.empty() &&
           credentialReady() && !signingIn && passwordAcceptable();
}

bool AccountForm::canSave() const {
    // Saving needs all that a test needs, plus a valid-looking address and positive ports, but not
    // that a test has been run.
    return canTest() && addressValid() && imapPort > 0 && smtpPort > 0;
}

int AccountForm::colorIndex() const {
    if (chosenColor) return *chosenColor;
    if (editing) return ports_.storeColor(editing->id);
    // A new account is offered a colour by the number of accounts, wrapping round: with as many
    // accounts as colours the index is 0 again. makeAccount() does not save this suggestion, only
    // a colour that was picked or already saved.
    return static_cast<int>(ports_.accountCount() % AccountPalette::count);
}

// --- Credential rows ---------------------------------------------------------------------------

std::optional<std::string> AccountForm::storedProblemLine() const {
    const auto problem = storedProblem();
    if (!problem) return std::nullopt;
    return SignInAdvice::storedProblem(*problem, presetID, email) + "\nEnter the password again.";
}

bool AccountForm::offersMicrosoftSignIn() const {
    return SignInAdvice::isMicrosoftPreset(presetID) && microsoftSignInAvailable();
}

bool AccountForm::microsoftSignInEnabled() const {
    return !signingIn && addressValid() && microsoftSignInAvailable();
}

std::optional<std::string> AccountForm::providerNote() const {
    // Gmail and an available Microsoft sign-in have help of their own. A Microsoft preset without
    // available sign-in still gets its note.
    if (presetID == "gmail" || offersMicrosoftSignIn()) return std::nullopt;
    const auto found = AccountPreset::withID(presetID);
    if (!found || found->note.empty()) return std::nullopt;
    return found->note;
}

std::optional<std::string> AccountForm::appPasswordURL() const {
    if (presetID == "gmail" || offersMicrosoftSignIn()) return std::nullopt;
    const auto found = AccountPreset::withID(presetID);
    if (!found) return std::nullopt;
    return AppPassword::appPasswordURL(*found, formTrimmed(email));
}

std::string AccountForm::appPasswordLinkLabel() const {
    const auto found = AccountPreset::withID(presetID);
    return found ? "Open " + found->name + "'s App-Password Page" : std::string();
}

std::optional<std::string> AccountForm::gmailPasswordHelp() const {
    return SignInAdvice::gmailPasswordHelp(password, presetID);
}

std::string AccountForm::signInTitle() const {
    // An account saved with OAuth counts as signed in before, even when its stored secret is no
    // longer usable.
    const bool again = oauthTokens || storedSecretMatches() || (editing && editing->usesOAuth());
    return again ? "Sign In Again\u2026" : "Sign In\u2026";
}

std::optional<std::pair<std::string, std::string>> AccountForm::signInStatus() const {
    if (!microsoftSignInAvailable()) return std::nullopt;
    // The first match wins: a failed attempt hides an earlier success, and the warning about
    // another account comes before the success line. New tokens in turn hide the stored problem.
    if (signInError) return std::pair<std::string, std::string>("exclamationmark.triangle", *signInError);
    if (const auto other = otherAccountWarning())
        return std::pair<std::string, std::string>("exclamationmark.triangle", *other);
    if (oauthTokens)
        return std::pair<std::string, std::string>("checkmark.circle", "Signed in. Save to use the new sign-in.");
    if (const auto problem = storedProblem()) return std::pair<std::string, std::string>("key.fill", *problem);
    return std::nullopt;
}

bool AccountForm::signInStatusIsError() const {
    if (!microsoftSignInAvailable()) return false;
    // Must stay in step with the order in signInStatus(): a stored problem counts only while no
    // new tokens hide it.
    return signInError || otherAccountWarning() || (!oauthTokens && storedProblem());
}

std::optional<std::string> AccountForm::otherAccountWarning() const {
    return MicrosoftSignIn::otherAccountWarning(oauthTokens, signedInAs, email);
}

std::string AccountForm::signInUnavailableExplanation() const {
    return MicrosoftSignIn::signInUnavailableExplanation(presetID);
}

bool AccountForm::offersPasswordInstead() const { return !microsoftSignInAvailable() && presetID == "microsoft365"; }

// --- Result section ----------------------------------------------------------------------------

std::optional<std::string> AccountForm::testSuccessLine() const {
    // A save error hides an earlier test success, so the two are never shown together.
    if (saveError || !testResult || testResult->failure) return std::nullopt;
    return "Connected to IMAP and SMTP successfully.";
}

std::optional<std::string> AccountForm::failureAdvice() const {
    if (saveError) return std::nullopt;
    return adviceFor(presetID, email, useOAuth);
}

std::optional<GoogleAccountLinks> AccountForm::googleLinks() const {
    if (presetID != "gmail" || useOAuth) return std::nullopt;
    return GoogleAccountLinks::make(email);
}

// --- Actions -----------------------------------------------------------------------------------

void AccountForm::signIn() {
    // One attempt at a time: signingIn stays set until the reply clears it, so the port has to
    // reply after a cancelled sign-in too.
    if (signingIn || !ports_.signInWithMicrosoft) return;
    signingIn = true;
    signInError.reset();
    changed();
    std::weak_ptr<AccountForm*> weak = self_;
    ports_.signInWithMicrosoft(formTrimmed(email), [weak](std::optional<OAuthTokenSet> tokens,
                                                          std::optional<std::string> error,
                                                          std::optional<std::string> account) {
        const auto alive = weak.lock();
        if (!alive || *alive == nullptr) return;
        AccountForm& form = **alive;
        // Only a success switches the form to OAuth. A failure leaves earlier tokens and the
        // current mode alone, and a cancelled attempt brings no error, so none is shown.
        if (tokens) {
            form.oauthTokens = std::move(tokens);
            form.signedInAs = std::move(account);
            form.useOAuth = true;
            form.testResult.reset();
        } else {
            form.signInError = std::move(error);
        }
        // Cleared before changed(), so the listener already sees the sign-in as finished.
        form.signingIn = false;
        form.changed();
    });
}

void AccountForm::usePasswordInstead() {
    // Tokens already received stay in the form, but testing and saving pass them over while
    // useOAuth is false.
    useOAuth = false;
    testResult.reset();
    changed();
}

std::string AccountForm::secretForTest() const {
    std::string typed = cleanedPassword();
    // For an edited account an empty field means the current password, so the stored one is
    // tested. A new account has none and tests the empty text.
    if (!typed.empty() || !editing) return typed;
    const auto stored = ports_.storedSecret(editing->id);
    return SignInAdvice::cleanedPassword(stored.value_or(std::string()), presetID);
}

std::optional<MailCredential> AccountForm::credentialForTest() const {
    if (!useOAuth) return MailCredential::password(secretForTest());
    if (oauthTokens) return MailCredential::oauth2(oauthTokens->accessToken);
    return std::nullopt;
}

void AccountForm::testConnection() {
    MailAccount account = makeAccount();
    std::optional<MailCredential> credential = credentialForTest();
    if (!credential && !editing) return;  // a new Microsoft account has nothing to test with before signing in
    auto reply = begin();
    // A save error left in place would hide this test's success line and advice.
    saveError.reset();
    changed();
    if (!ports_.testConnection) return;
    ports_.testConnection(std::move(account), std::move(credential), std::move(reply));
}

void AccountForm::appear() {
    // Loads once only; loading again when the sheet reappears would overwrite badge edits not yet
    // saved.
    if (!badgeLoaded) {
        badgeLoaded = true;
        if (editing) {
            if (auto stored = ports_.storedBadge(editing->id)) badge = std::move(*stored);
        }
        // Filled after the load, so an edited account's emoji and label show in their fields.
        appearance.show(badge);
    }
    changed();
}

// This and the three edits below change the form's own badge; the store gets it only in save().
void AccountForm::pickBadgeSymbol(std::string_view symbol) {
    appearance.pickSymbol(badge, symbol);
    changed();
}

void AccountForm::pickInitials() {
    appearance.pickInitials(badge);
    changed();
}

void AccountForm::typeEmoji(std::string text) {
    appearance.typeEmoji(badge, std::move(text));
    changed();
}

void AccountForm::typeShortLabel(std::string text) {
    appearance.typeLabel(badge, std::move(text));
    changed();
}

MailAccount AccountForm::makeAccount() const {
    // A new account gets a fresh id at each call, so two results never stand for the same account.
    // The custom provider is saved as no preset, which the constructor turns back into custom.
    MailAccount account(editing ? editing->id : Uuid::random(), formTrimmed(email), formTrimmed(name),
                        formTrimmed(username), ServerSettings{formTrimmed(imapHost), imapPort, imapSecurity},
                        ServerSettings{formTrimmed(smtpHost), smtpPort, smtpSecurity}, smtpSavesSent,
                        presetID == formCustomID ? std::nullopt : std::optional<std::string>(presetID),
                        editing ? editing->signature : std::nullopt,
                        chosenColor ? std::optional<std::int64_t>(*chosenColor)
                                    : (editing ? editing->colorIndex : std::nullopt));
    // The form has no fields for identities or the signature, so they are carried over; otherwise
    // an edit would drop them.
    if (editing) account.identities = editing->identities;
    if (useOAuth) account.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    return account;
}

void AccountForm::save() {
    // Only the current mode's secret is passed on: a password typed before switching to OAuth is
    // ignored.
    std::optional<std::string> secret;
    if (useOAuth) {
        if (oauthTokens) secret = oauthTokens->serialized();
    } else if (const std::string cleaned = cleanedPassword(); !cleaned.empty()) {
        secret = cleaned;
    }
    const MailAccount account = makeAccount();
    if (auto failure = ports_.addAccount ? ports_.addAccount(account, std::move(secret)) : std::nullopt) {
        // After a failure the form stays open with its input, so saving can be tried again.
        saveError = std::move(failure);
        changed();
        return;
    }
    // Stored only once the account has been accepted, so a failed save changes no badge. The id
    // must come from the same account object, as another makeAccount() would give a new account a
    // different one.
    ports_.storeBadge(account.id, badge);
    ports_.dismiss();
}

}  // namespace corvane
