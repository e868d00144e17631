/*
 * Connects the account sheet's bindings to one AccountForm at a time. edit() and add() both lead
 * to open(), which fills the form's ports from the services, builds the form and registers the
 * callback that emits changed(). From then on the getters read the form through current(), while
 * setters and actions go to form_ and do nothing when it is null. A connection test leaves through
 * the testConnection port and its answer returns through the reply the form supplied. After
 * close() the getters fall back to a blank form.
 */
#include "Settings/qt/AccountFormModel.h"

#include "Settings/qt/AccountSetupVariants.h"

#include <QVariantMap>

#include "Settings/qt/CertificateTrustModel.h"
#include "Settings/qt/ConnectionTestRun.h"
#include "Settings/qt/ServerChoices.h"

namespace corvane {

namespace {

QString formText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QString formText(const std::string& text) { return formText(std::string_view(text)); }
// No value becomes a null QString, which QML reads as an empty text, so the getters need no test
// for optional texts.
QString formText(const std::optional<std::string>& text) { return text ? formText(std::string_view(*text)) : QString(); }

}  // namespace

AccountFormModel::AccountFormModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    // services_ is filled in before the body runs, so copyText can be copied from it here. The
    // hooks test form_ each time because the certificate model lives as long as this object, while
    // forms come and go.
    certificate_ = std::make_unique<CertificateTrustModel>(CertificateTrustModel::Hooks{
        .trusted = [this] { if (form_) form_->trustedCertificate(); },
        .dismissed = [this] { if (form_) form_->dismissCertificate(); },
        .copyText = services_.copyText,
    });
}

void AccountFormModel::setPins(std::shared_ptr<TLSPinStore> pins) { certificate_->setPins(std::move(pins)); }

QObject* AccountFormModel::certificate() const { return certificate_.get(); }

// Defined here and not in the header, because deleting through the unique_ptr needs the complete
// CertificateTrustModel, which the header only forward-declares.
AccountFormModel::~AccountFormModel() = default;

// An ID that does not parse or matches no stored account is ignored: a form that is already open
// stays as it is.
void AccountFormModel::edit(const QString& accountID) {
    const auto id = Uuid::parse(accountID.toStdString());
    if (!id) return;
    auto account = services_.account(*id);
    if (!account) return;
    open(std::move(account), std::nullopt);
}

void AccountFormModel::add(const QString& presetID) {
    open(std::nullopt, presetID.isEmpty() ? std::nullopt : std::optional<std::string>(presetID.toStdString()));
}

void AccountFormModel::open(std::optional<MailAccount> account, std::optional<std::string> presetID) {
    AccountForm::Ports ports;
    ports.accountCount = services_.accountCount;
    ports.storeColor = services_.storeColor;
    ports.passwordState = services_.passwordState;
    ports.storedSecret = services_.storedSecret;
    ports.addAccount = services_.addAccount;
    ports.signInWithMicrosoft = services_.signInWithMicrosoft;
    ports.storedBadge = services_.storedBadge;
    ports.storeBadge = services_.storeBadge;
    // This port holds an answer and not a function: the service is asked once per opening, so a
    // later change shows when a form is opened next.
    ports.microsoftSignInAvailable = services_.microsoftSignInAvailable();
    // The close is queued because the form itself holds this function: closing at once would
    // destroy the form, and this lambda with it, while they are still running. With this object as
    // the context, Qt drops the queued call if the model is deleted first.
    ports.dismiss = [this] { QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection); };
    ports.testConnection = [this](MailAccount tested, std::optional<MailCredential> credential,
                                  AccountForm::TestReply reply) {
        CredentialProvider source;
        if (credential) {
            // The provider ignores its argument and gives the same credential on every call. The
            // coroutine reads it from the closure, so the provider has to live until the awaitable
            // has finished.
            source = [credential = *credential](std::optional<MailCredential>)
                -> asio::awaitable<std::expected<MailCredential, CredentialError>> { co_return credential; };
        } else {
            // tested.id is read before tested is moved into the run below; the other way round the
            // ID would come from a moved-from account.
            source = services_.storedCredentials(tested.id);
        }
        ConnectionTestRun::start(services_.main(), services_.transport, std::move(tested), std::move(source),
                                 std::move(reply));
    };
    // Noted before form_ is assigned, because shown() is true from then on whether the sheet was
    // open or not.
    const bool wasShown = shown();
    form_ = std::make_unique<AccountForm>(std::move(ports), std::move(account), std::move(presetID));
    // Order matters in the callback: the certificate model follows the form's report first, so
    // whoever reacts to changed() finds both in step. It is registered before appear(), so that a
    // change reported there gets through too.
    form_->setOnChange([this] {
        certificate_->follow(form_->certificateReport);
        Q_EMIT changed();
    });
    certificate_->follow(std::nullopt);
    form_->appear();
    // Going from one form straight to the next leaves shown true, so just changed() is emitted;
    // coming from closed, both are.
    if (!wasShown) Q_EMIT shownChanged();
    Q_EMIT changed();
}

void AccountFormModel::close() {
    if (!form_) return;
    // The form goes before the signals, so a binding that reads again during them gets the blank
    // form and finds shown false.
    form_.reset();
    certificate_->follow(std::nullopt);
    Q_EMIT shownChanged();
    Q_EMIT changed();
}

// While no form is open the properties read as a blank new one's.
const AccountForm& AccountFormModel::current() const {
    // Made on first use and shared by all models; callers get it as const, so none of them can
    // write to it.
    static const AccountForm blank(AccountForm::Ports{}, std::nullopt, std::nullopt);
    return form_ ? *form_ : blank;
}

// The common path of the plain fields. An unchanged value returns early, so a binding that writes
// the same value back after changed() does not start another round. A new value is stored before
// touched() runs. With imapPort at 993, setImapPort(993) does nothing, while setImapPort(143)
// stores 143 and calls touched().
template <class Field>
void AccountFormModel::setField(Field AccountForm::*field, Field value) {
    if (!form_ || (*form_).*field == value) return;
    (*form_).*field = std::move(value);
    form_->touched();
}

bool AccountFormModel::editing() const { return current().editing.has_value(); }
QString AccountFormModel::title() const { return formText(current().title()); }
QString AccountFormModel::saveTitle() const { return formText(current().saveTitle()); }
QVariantList AccountFormModel::providers() const {
    QVariantList list;
    for (const auto& option : current().providerOptions()) {
        QVariantMap item;
        item.insert(QStringLiteral("id"), formText(option.id));
        item.insert(QStringLiteral("name"), formText(option.name));
        list.push_back(item);
    }
    return list;
}
QString AccountFormModel::presetID() const { return formText(current().presetID); }
void AccountFormModel::setPresetID(const QString& id) {
    if (form_) form_->setPresetID(id.toStdString());
}
QString AccountFormModel::name() const { return formText(current().name); }
void AccountFormModel::setName(const QString& text) { setField(&AccountForm::name, text.toStdString()); }
QString AccountFormModel::email() const { return formText(current().email); }
// Email, username and password go through the form's own setters and not setField(), so the form
// decides what a new text leads to. The comparison is the same guard against values written back.
void AccountFormModel::setEmail(const QString& text) {
    if (form_ && form_->email != text.toStdString()) form_->setEmail(text.toStdString());
}
QString AccountFormModel::username() const { return formText(current().username); }
void AccountFormModel::setUsername(const QString& text) {
    if (form_ && form_->username != text.toStdString()) form_->setUsername(text.toStdString());
}
QString AccountFormModel::password() const { return formText(current().password); }
void AccountFormModel::setPassword(const QString& text) {
    if (form_ && form_->password != text.toStdString()) form_->setPassword(text.toStdString());
}
QString AccountFormModel::imapHost() const { return formText(current().imapHost); }
void AccountFormModel::setImapHost(const QString& text) { setField(&AccountForm::imapHost, text.toStdString()); }
int AccountFormModel::imapPort() const { return static_cast<int>(current().imapPort); }
// The form keeps ports as 64-bit integers, hence the widening here and the narrowing in the
// getter; a port set through this method fits an int again.
void AccountFormModel::setImapPort(int port) { setField(&AccountForm::imapPort, std::int64_t{port}); }
int AccountFormModel::imapSecurity() const { return static_cast<int>(current().imapSecurity); }
void AccountFormModel::setImapSecurity(int security) {
    setField(&AccountForm::imapSecurity, ServerChoices::securityFrom(security));
}
QVariantList AccountFormModel::imapSecurityChoices() const { return ServerChoices::securityChoices(current().imapHost); }
bool AccountFormModel::imapInsecure() const { return current().imapInsecure(); }
QString AccountFormModel::smtpHost() const { return formText(current().smtpHost); }
void AccountFormModel::setSmtpHost(const QString& text) { setField(&AccountForm::smtpHost, text.toStdString()); }
int AccountFormModel::smtpPort() const { return static_cast<int>(current().smtpPort); }
void AccountFormModel::setSmtpPort(int port) { setField(&AccountForm::smtpPort, std::int64_t{port}); }
int AccountFormModel::smtpSecurity() const { return static_cast<int>(current().smtpSecurity); }
void AccountFormModel::setSmtpSecurity(int security) {
    setField(&AccountForm::smtpSecurity, ServerChoices::securityFrom(security));
}
QVariantList AccountFormModel::smtpSecurityChoices() const { return ServerChoices::securityChoices(current().smtpHost); }
bool AccountFormModel::smtpInsecure() const { return current().smtpInsecure(); }
bool AccountFormModel::smtpSavesSent() const { return current().smtpSavesSent; }
void AccountFormModel::setSmtpSavesSent(bool on) { setField(&AccountForm::smtpSavesSent, on); }
QString AccountFormModel::insecureWarning() const {
    return QStringLiteral("\u201cNone (insecure)\u201d would send your password unencrypted and is only allowed for "
                          "localhost. Choose SSL/TLS or STARTTLS.");
}
bool AccountFormModel::useOAuth() const { return current().useOAuth; }
QString AccountFormModel::passwordPrompt() const { return formText(current().passwordPrompt()); }
QString AccountFormModel::storedProblemLine() const { return formText(current().storedProblemLine()); }
QString AccountFormModel::gmailPasswordHelp() const { return formText(current().gmailPasswordHelp()); }
bool AccountFormModel::offersMicrosoftSignIn() const { return current().offersMicrosoftSignIn(); }
bool AccountFormModel::microsoftSignInEnabled() const { return current().microsoftSignInEnabled(); }
QString AccountFormModel::providerNote() const { return formText(current().providerNote()); }
QString AccountFormModel::appPasswordURL() const { return formText(current().appPasswordURL()); }
QString AccountFormModel::appPasswordLinkLabel() const { return formText(current().appPasswordLinkLabel()); }
bool AccountFormModel::microsoftSignInAvailable() const { return current().microsoftSignInAvailable(); }
bool AccountFormModel::signingIn() const { return current().signingIn; }
QString AccountFormModel::signInTitle() const { return formText(current().signInTitle()); }
// The status is a pair: second is the line to show, first its symbol. Both getters give an empty
// string when there is no status.
QString AccountFormModel::signInStatus() const {
    const auto status = current().signInStatus();
    return status ? formText(status->second) : QString();
}
QString AccountFormModel::signInStatusSymbol() const {
    const auto status = current().signInStatus();
    return status ? formText(status->first) : QString();
}
bool AccountFormModel::signInStatusIsError() const { return current().signInStatusIsError(); }
QString AccountFormModel::signInUnavailableExplanation() const {
    return formText(current().signInUnavailableExplanation());
}
bool AccountFormModel::offersPasswordInstead() const { return current().offersPasswordInstead(); }
int AccountFormModel::colorIndex() const { return current().colorIndex(); }
void AccountFormModel::setColorIndex(int index) {
    if (form_ && form_->colorIndex() != index) form_->setColor(index);
}
QString AccountFormModel::previewName() const { return formText(current().previewName()); }
QVariantList AccountFormModel::badgeSymbols() const {
    QVariantList list;
    for (const auto& button : AccountAppearanceSection::symbolButtons(current().badge)) {
        QVariantMap item;
        item.insert(QStringLiteral("symbol"), formText(button.symbol));
        item.insert(QStringLiteral("title"), formText(button.title));
        item.insert(QStringLiteral("selected"), button.selected);
        list.push_back(item);
    }
    return list;
}
bool AccountFormModel::initialsSelected() const { return AccountAppearanceSection::initialsSelected(current().badge); }
QString AccountFormModel::badgeSymbol() const { return formText(current().badge.symbol); }
QString AccountFormModel::badgeEmoji() const { return formText(current().badge.emoji); }
QString AccountFormModel::emojiText() const { return formText(current().appearance.emojiText); }
void AccountFormModel::setEmojiText(const QString& text) {
    if (form_) form_->typeEmoji(text.toStdString());
}
QString AccountFormModel::shortLabelText() const { return formText(current().appearance.labelText); }
void AccountFormModel::setShortLabelText(const QString& text) {
    if (form_) form_->typeShortLabel(text.toStdString());
}
void AccountFormModel::pickBadgeSymbol(const QString& symbol) {
    if (form_) form_->pickBadgeSymbol(symbol.toStdString());
}
void AccountFormModel::pickInitials() {
    if (form_) form_->pickInitials();
}
bool AccountFormModel::testing() const { return current().testing; }
// A running test switches off both testing and saving. testConnection() and save() check these
// same values again, so a call that does not come from an enabled button has no effect either.
bool AccountFormModel::testEnabled() const { return current().canTest() && !current().testing; }
bool AccountFormModel::saveEnabled() const { return current().canSave() && !current().testing; }
QString AccountFormModel::saveError() const { return formText(current().saveError); }
QString AccountFormModel::testSuccessLine() const { return formText(current().testSuccessLine()); }
QString AccountFormModel::failureAdvice() const { return formText(current().failureAdvice()); }
QString AccountFormModel::failureSymbol() const { return formText(current().failureSymbol()); }

void AccountFormModel::signIn() {
    if (form_) form_->signIn();
}
void AccountFormModel::cancelSignIn() {
    // The service is asked to cancel just while this form is signing in; signingIn itself is not
    // changed here.
    if (form_ && form_->signingIn) services_.cancelSignIn();
}
void AccountFormModel::usePasswordInstead() {
    if (form_) form_->usePasswordInstead();
}
void AccountFormModel::testConnection() {
    if (form_ && testEnabled()) form_->testConnection();
}
void AccountFormModel::save() {
    if (form_ && saveEnabled()) form_->save();
}
void AccountFormModel::cancel() {
    // Has to come before close(): cancelSignIn() looks at form_->signingIn, so after close() it
    // would do nothing and the sign-in would go on waiting.
    cancelSignIn();
    close();
}
QVariantMap AccountFormModel::testAgain() const {
    const AccountForm& f = current();
    return AccountSetupVariants::testAgain(f.testAgain(), formText(f.failureAdvice()));
}
QVariantMap AccountFormModel::googleLinks() const {
    return AccountSetupVariants::googleLinks(current().googleLinks());
}
void AccountFormModel::openLink(const QString& url) {
    // Only a page the form offers right now.
    if (!form_) return;
    if (AccountSetupVariants::offers(form_->googleLinks(), url)) services_.openURL(url);
}

void AccountFormModel::openAppPasswordPage() {
    if (!form_) return;
    // The form may have no such page, and then nothing opens.
    if (const auto url = form_->appPasswordURL()) services_.openURL(formText(url));
}

}  // namespace corvane
