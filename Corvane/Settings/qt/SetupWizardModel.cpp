#include "Settings/qt/SetupWizardModel.h"

#include "Settings/qt/AccountSetupVariants.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <QPointer>
#include <QVariantMap>

#include "Accounts/AccountPreset.h"
#include "Kit/core/StationeryPalette.h"
#include "Kit/qt/KitTheme.h"
#include "Protocols/TLSCertificateError.h"
#include "MailStore/core/TLSPinStore.h"
#include "Settings/qt/CertificateTrustModel.h"
#include "Settings/core/SetupWizard.h"
#include "Settings/qt/ConnectionTestRun.h"
#include "Settings/qt/ServerChoices.h"
#include "Support/LinuxWording.h"
#include "SignIn/Autoconfig.h"

namespace corvane {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QString qs(const std::string& text) { return qs(std::string_view(text)); }
QString qs(const std::optional<std::string>& text) { return text ? qs(*text) : QString(); }
std::string std8(const QString& text) { return text.toStdString(); }

using ServerChoices::securityChoices;
using ServerChoices::securityFrom;

}  // namespace

SetupWizardModel::SetupWizardModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    certificate_ = std::make_unique<CertificateTrustModel>(CertificateTrustModel::Hooks{
        .trusted = [this] { if (wizard_) wizard_->trustedCertificate(); },
        .dismissed = [this] { if (wizard_) wizard_->dismissCertificate(); },
        .copyText = services_.copyText,
    });
    certificate_->setPins(services_.pins);
}

void SetupWizardModel::setPins(std::shared_ptr<TLSPinStore> pins) {
    services_.pins = pins;
    certificate_->setPins(std::move(pins));
}

QObject* SetupWizardModel::certificate() const { return certificate_.get(); }

SetupWizardModel::~SetupWizardModel() = default;

void SetupWizardModel::open(const QString& presetID, const QString& address) {
    SetupWizard::Ports ports;
    ports.accountCount = services_.accountCount;
    ports.screenerEnabled = services_.screenerEnabled;
    ports.dismiss = [this] { QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection); };
    ports.addAccount = services_.addAccount;
    ports.signInWithMicrosoft = services_.signInWithMicrosoft;
    ports.microsoftSignInAvailable = services_.microsoftSignInAvailable();
    const auto main = services_.main();
    const MXLookup lookup = services_.lookup;
    ports.lookupMX = [main, lookup](std::string domain, std::function<void(std::vector<MXRecords::MXRecord>)> reply) {
        asio::co_spawn(
            main,
            [lookup, domain = std::move(domain), reply = std::move(reply)]() -> asio::awaitable<void> {
                auto asking = lookup.mxRecords(domain, MXLookup::setupTimeout);
                auto records = co_await std::move(asking);
                reply(std::move(records));
            },
            asio::detached);
    };
    ports.discover = [main, lookup](std::string email, std::function<void(std::optional<AutoconfigResult>)> reply) {
        asio::co_spawn(
            main,
            [lookup, email = std::move(email), reply = std::move(reply)]() -> asio::awaitable<void> {
                const auto ops = lookup.lookups();
                auto discovering = Autoconfig::discover(email, ops.fetch, ops.lookupMX, ops.lookupSRV);
                auto result = co_await std::move(discovering);
                reply(std::move(result));
            },
            asio::detached);
    };
    ports.testConnection = [main, transport = services_.transport](MailAccount account, MailCredential credential,
                                                                   ConnectionTest::Reply reply) {
        CredentialProvider given = [credential](std::optional<MailCredential>)
            -> asio::awaitable<std::expected<MailCredential, CredentialError>> { co_return credential; };
        ConnectionTestRun::start(main, transport, std::move(account), std::move(given), std::move(reply));
    };
    const bool wasShown = shown();
    wizard_ = std::make_unique<SetupWizard>(std::move(ports),
                                            presetID.isEmpty() ? std::nullopt : std::optional<std::string>(std8(presetID)),
                                            SetupWizard::youStep, std8(address), std::string(), 0);
    wizard_->setOnChange([this] {
        certificate_->follow(wizard_->certificateReport);
        Q_EMIT changed();
    });
    wizard_->appear();
    if (!wasShown) Q_EMIT shownChanged();
    Q_EMIT changed();
}

void SetupWizardModel::close() {
    if (!wizard_) return;
    wizard_.reset();
    certificate_->follow(std::nullopt);
    Q_EMIT shownChanged();
    Q_EMIT changed();
}

// While no wizard is open the properties read as a blank one's.
const SetupWizard& SetupWizardModel::current() const {
    static const SetupWizard blank(SetupWizard::Ports{}, std::nullopt, SetupWizard::youStep, {}, {}, 0);
    return wizard_ ? *wizard_ : blank;
}

int SetupWizardModel::step() const { return current().step; }
QStringList SetupWizardModel::stepTitles() const {
    const SetupWizard& w = current();
    QStringList titles;
    for (const auto& title : w.stepTitles()) titles << qs(title);
    return titles;
}
QString SetupWizardModel::stepAccessibilityLabel() const { return qs(current().stepAccessibilityLabel()); }
bool SetupWizardModel::backShown() const { return current().backShown(); }
bool SetupWizardModel::backEnabled() const { return current().backEnabled(); }
bool SetupWizardModel::continueShown() const { return current().continueShown(); }
bool SetupWizardModel::continueEnabled() const { return current().continueEnabled(); }
bool SetupWizardModel::addEnabled() const { return current().addEnabled(); }
bool SetupWizardModel::checkingDomain() const { return current().checkingDomain; }
QString SetupWizardModel::name() const { return qs(current().name); }
QString SetupWizardModel::email() const { return qs(current().email); }
QString SetupWizardModel::addedLine() const { return qs(current().addedLine()); }
QString SetupWizardModel::domainStatusLine() const { return qs(current().domainStatusLine()); }
bool SetupWizardModel::usesMicrosoftSignIn() const { return current().usesMicrosoftSignIn(); }
bool SetupWizardModel::microsoftSignInAvailable() const { return current().microsoftSignInAvailable(); }
QString SetupWizardModel::signInUnavailableExplanation() const { return qs(current().signInUnavailableExplanation()); }
bool SetupWizardModel::offersAppPassword() const { return current().presetID == "microsoft365"; }
QString SetupWizardModel::password() const { return qs(current().password); }
QString SetupWizardModel::appPasswordHeading() const { return qs(current().appPasswordHeading()); }
QString SetupWizardModel::appPasswordGuidance() const { return qs(current().appPasswordGuidance()); }
QStringList SetupWizardModel::appPasswordSteps() const {
    const SetupWizard& w = current();
    QStringList steps;
    for (const auto& line : w.appPasswordSteps()) steps << qs(line);
    return steps;
}
QString SetupWizardModel::appPasswordURL() const { return qs(current().appPasswordURL()); }
QString SetupWizardModel::appPasswordLinkLabel() const { return qs(current().appPasswordLinkLabel()); }
QString SetupWizardModel::appPasswordNote() const { return qs(current().appPasswordNote()); }
QString SetupWizardModel::microsoftPasswordNote() const { return qs(current().microsoftPasswordNote()); }
QString SetupWizardModel::passwordPrompt() const { return qs(current().passwordPrompt()); }
QString SetupWizardModel::passwordHelp() const {
    const SetupWizard& w = current();
    if (auto help = w.gmailPasswordHelp()) return qs(*help);
    return qs(LinuxWording::localized(
        "Stored only in your Mac's Keychain. Never logged, never sent anywhere but your mail server."));
}
bool SetupWizardModel::passwordHelpIsWarning() const { return current().gmailPasswordHelp().has_value(); }
QString SetupWizardModel::serversButtonTitle() const { return qs(current().serversButtonTitle()); }
bool SetupWizardModel::showsSummary() const { return current().showsSummary(); }
QString SetupWizardModel::incomingSummary() const {
    const SetupWizard& w = current();
    return qs(w.summaryLine(w.imapHost, w.imapPort, w.imapSecurity));
}
QString SetupWizardModel::outgoingSummary() const {
    const SetupWizard& w = current();
    return qs(w.summaryLine(w.smtpHost, w.smtpPort, w.smtpSecurity));
}
QString SetupWizardModel::username() const { return qs(current().username); }
QString SetupWizardModel::imapHost() const { return qs(current().imapHost); }
int SetupWizardModel::imapPort() const { return static_cast<int>(current().imapPort); }
int SetupWizardModel::imapSecurity() const { return static_cast<int>(current().imapSecurity); }
QVariantList SetupWizardModel::imapSecurityChoices() const { return securityChoices(current().imapHost); }
QString SetupWizardModel::smtpHost() const { return qs(current().smtpHost); }
int SetupWizardModel::smtpPort() const { return static_cast<int>(current().smtpPort); }
int SetupWizardModel::smtpSecurity() const { return static_cast<int>(current().smtpSecurity); }
QVariantList SetupWizardModel::smtpSecurityChoices() const { return securityChoices(current().smtpHost); }
bool SetupWizardModel::smtpSavesSent() const { return current().smtpSavesSent; }
QString SetupWizardModel::insecureWarning() const { return qs(current().insecureWarning()); }
QString SetupWizardModel::foundUsingLine() const { return qs(current().foundUsingLine()); }
QString SetupWizardModel::confirmationLine() const { return qs(current().confirmationLine()); }
QString SetupWizardModel::lookupLine() const { return qs(current().lookupLine()); }
bool SetupWizardModel::testing() const { return current().testing; }
bool SetupWizardModel::testEnabled() const { return current().testEnabled(); }
QString SetupWizardModel::testSuccessLine() const { return qs(current().testSuccessLine()); }
QString SetupWizardModel::failureAdvice() const { return qs(current().failureAdvice()); }
QString SetupWizardModel::failureSymbol() const { return qs(current().failureSymbol()); }
QString SetupWizardModel::tryHostsTitle() const {
    const SetupWizard& w = current();
    const auto hosts = w.guessedHosts();
    return hosts ? qs("Try " + hosts->first + " instead") : QString();
}
QString SetupWizardModel::displayName() const { return qs(current().displayName()); }
int SetupWizardModel::colorIndex() const { return current().colorIndex; }
QString SetupWizardModel::screenerLine() const { return qs(current().screenerLine()); }
QString SetupWizardModel::notVerifiedLine() const { return qs(current().notVerifiedLine()); }
QString SetupWizardModel::saveError() const { return qs(current().saveError); }

QVariantList SetupWizardModel::tiles() const {
    QVariantList list;
    const auto selected = wizard_ ? wizard_->selectedTile() : std::nullopt;
    const auto tile = [&](const std::string& id, const std::string& title) {
        QVariantMap entry;
        entry.insert(QStringLiteral("id"), qs(id));
        entry.insert(QStringLiteral("title"), qs(title));
        entry.insert(QStringLiteral("selected"), selected == id);
        list.push_back(entry);
    };
    for (const AccountPreset& preset : AccountPreset::all()) tile(preset.id, preset.name);
    tile(std::string(SetupWizard::customID), "Other");
    return list;
}

// --- Writes ------------------------------------------------------------------------------------

template <class Field>
void SetupWizardModel::setField(Field SetupWizard::*field, Field value) {
    if (!wizard_ || (*wizard_).*field == value) return;
    (*wizard_).*field = std::move(value);
    Q_EMIT changed();
}

void SetupWizardModel::setName(const QString& text) { setField(&SetupWizard::name, std8(text)); }
void SetupWizardModel::setEmail(const QString& text) {
    if (wizard_ && qs(wizard_->email) != text) wizard_->setEmail(std8(text));
}
void SetupWizardModel::setPassword(const QString& text) {
    if (wizard_ && qs(wizard_->password) != text) wizard_->setPassword(std8(text));
}
void SetupWizardModel::setUsername(const QString& text) {
    if (wizard_ && qs(wizard_->username) != text) wizard_->setUsername(std8(text));
}
void SetupWizardModel::setImapHost(const QString& text) {
    if (wizard_) wizard_->setImapHost(std8(text));
}
void SetupWizardModel::setImapPort(int port) {
    if (wizard_) wizard_->setImapPort(port);
}
void SetupWizardModel::setImapSecurity(int security) {
    if (wizard_) wizard_->setImapSecurity(securityFrom(security));
}
void SetupWizardModel::setSmtpHost(const QString& text) {
    if (wizard_) wizard_->setSmtpHost(std8(text));
}
void SetupWizardModel::setSmtpPort(int port) {
    if (wizard_) wizard_->setSmtpPort(port);
}
void SetupWizardModel::setSmtpSecurity(int security) {
    if (wizard_) wizard_->setSmtpSecurity(securityFrom(security));
}
void SetupWizardModel::setSmtpSavesSent(bool on) { setField(&SetupWizard::smtpSavesSent, on); }
void SetupWizardModel::setColorIndex(int index) { setField(&SetupWizard::colorIndex, index); }

void SetupWizardModel::advance() {
    if (wizard_ && wizard_->continueEnabled()) wizard_->advance();
}
void SetupWizardModel::back() {
    if (wizard_ && wizard_->backShown() && wizard_->backEnabled()) wizard_->back();
}
void SetupWizardModel::cancel() {
    // Closing the wizard ends its sign-in too, so the loopback port is free again.
    cancelSignIn();
    if (wizard_) wizard_->cancel();
}
void SetupWizardModel::save(bool addAnother) {
    if (wizard_ && wizard_->addEnabled()) wizard_->save(addAnother);
}
void SetupWizardModel::pickProvider(const QString& tileID) {
    if (wizard_) wizard_->pickProvider(std8(tileID));
}
void SetupWizardModel::useAppPassword() {
    if (wizard_) wizard_->setUseAppPassword();
}
void SetupWizardModel::signIn() {
    if (wizard_) wizard_->signIn();
}
void SetupWizardModel::cancelSignIn() {
    if (wizard_ && wizard_->signingIn) services_.cancelSignIn();
}
bool SetupWizardModel::signingIn() const { return current().signingIn; }
bool SetupWizardModel::signedIn() const { return current().oauthTokens.has_value(); }
QString SetupWizardModel::signedInLine() const { return qs(current().signedInLine()); }
QString SetupWizardModel::otherAccountWarning() const { return qs(current().otherAccountWarning()); }
QString SetupWizardModel::signInError() const { return qs(current().signInError); }
void SetupWizardModel::toggleServers() {
    if (!wizard_) return;
    wizard_->showServers = !wizard_->showServers;
    Q_EMIT changed();
}
void SetupWizardModel::runTest() {
    if (wizard_ && wizard_->testEnabled()) wizard_->runTest();
}
void SetupWizardModel::tryGuessedHosts() {
    if (!wizard_) return;
    if (const auto hosts = wizard_->guessedHosts()) wizard_->tryHosts(hosts->first, hosts->second);
}
void SetupWizardModel::openAppPasswordPage() {
    if (!wizard_) return;
    if (const auto url = wizard_->appPasswordURL()) services_.openURL(qs(*url));
}

QVariantMap SetupWizardModel::testAgain() const {
    const SetupWizard& w = current();
    return AccountSetupVariants::testAgain(w.testAgain(), qs(w.failureAdvice().value_or(std::string())));
}
QVariantMap SetupWizardModel::appPasswordGoogleLinks() const {
    return AccountSetupVariants::googleLinks(current().appPasswordGoogleLinks());
}
QVariantMap SetupWizardModel::failedTestGoogleLinks() const {
    return AccountSetupVariants::googleLinks(current().failedTestGoogleLinks());
}
void SetupWizardModel::openLink(const QString& url) {
    // Only a page the wizard offers right now.
    if (!wizard_) return;
    if (AccountSetupVariants::offers(wizard_->appPasswordGoogleLinks(), url)) services_.openURL(url);
}

QColor SetupWizardModel::accountColor(int index, bool dark) const {
    return KitTheme::toQColor(StationeryPalette::account(index, dark ? InkAppearance::dark : InkAppearance::light));
}

}  // namespace corvane
