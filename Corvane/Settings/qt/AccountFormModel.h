/*
 * Declares the QObject a sheet binds to for setting up a mail account, with what it needs from the
 * app passed in as the Services callbacks. Whether a form is open is held in one place, form_:
 * shown() derives from it, and the properties that depend on a form read a blank one while it is
 * null. A write goes to the form, the form reports a change, and changed() makes the bindings read
 * again; shownChanged() is kept for opening and closing. The certificate model lives beside the
 * form and outlasts it.
 */
#pragma once
// The account form as the sheet binds it: one form per opening (a stored account to edit, or a
// new one from a preset), its fields, checks and texts as properties, its actions as invokables.
// The connection test runs on the app's main executor and comes back to the form there.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <asio/any_io_executor.hpp>

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "Protocols/MailTransport.h"
#include "Settings/core/AccountForm.h"
#include "Settings/core/MicrosoftSignInReply.h"
#include "SignIn/CredentialProvider.h"

namespace corvane {

class CertificateTrustModel;
class TLSPinStore;

// To add a form value, give it a getter that reads current() and a property notified by changed();
// a writable plain field goes through setField(), so equal values do not notify again.
class AccountFormModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY changed)
    // Each option: id, name.
    Q_PROPERTY(QVariantList providers READ providers NOTIFY changed)
    Q_PROPERTY(QString presetID READ presetID WRITE setPresetID NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString imapHost READ imapHost WRITE setImapHost NOTIFY changed)
    Q_PROPERTY(int imapPort READ imapPort WRITE setImapPort NOTIFY changed)
    Q_PROPERTY(int imapSecurity READ imapSecurity WRITE setImapSecurity NOTIFY changed)
    Q_PROPERTY(QVariantList imapSecurityChoices READ imapSecurityChoices NOTIFY changed)
    Q_PROPERTY(bool imapInsecure READ imapInsecure NOTIFY changed)
    Q_PROPERTY(QString smtpHost READ smtpHost WRITE setSmtpHost NOTIFY changed)
    Q_PROPERTY(int smtpPort READ smtpPort WRITE setSmtpPort NOTIFY changed)
    Q_PROPERTY(int smtpSecurity READ smtpSecurity WRITE setSmtpSecurity NOTIFY changed)
    Q_PROPERTY(QVariantList smtpSecurityChoices READ smtpSecurityChoices NOTIFY changed)
    Q_PROPERTY(bool smtpInsecure READ smtpInsecure NOTIFY changed)
    Q_PROPERTY(bool smtpSavesSent READ smtpSavesSent WRITE setSmtpSavesSent NOTIFY changed)
    Q_PROPERTY(QString insecureWarning READ insecureWarning CONSTANT)
    // The credential rows.
    Q_PROPERTY(bool useOAuth READ useOAuth NOTIFY changed)
    Q_PROPERTY(QString passwordPrompt READ passwordPrompt NOTIFY changed)
    Q_PROPERTY(QString storedProblemLine READ storedProblemLine NOTIFY changed)
    Q_PROPERTY(QString gmailPasswordHelp READ gmailPasswordHelp NOTIFY changed)
    Q_PROPERTY(QVariantMap testAgain READ testAgain NOTIFY changed)
    Q_PROPERTY(QVariantMap googleLinks READ googleLinks NOTIFY changed)
    Q_PROPERTY(bool offersMicrosoftSignIn READ offersMicrosoftSignIn NOTIFY changed)
    Q_PROPERTY(bool microsoftSignInEnabled READ microsoftSignInEnabled NOTIFY changed)
    Q_PROPERTY(QString providerNote READ providerNote NOTIFY changed)
    Q_PROPERTY(QString appPasswordURL READ appPasswordURL NOTIFY changed)
    Q_PROPERTY(QString appPasswordLinkLabel READ appPasswordLinkLabel NOTIFY changed)
    Q_PROPERTY(bool microsoftSignInAvailable READ microsoftSignInAvailable NOTIFY changed)
    Q_PROPERTY(bool signingIn READ signingIn NOTIFY changed)
    Q_PROPERTY(QString signInTitle READ signInTitle NOTIFY changed)
    Q_PROPERTY(QString signInStatus READ signInStatus NOTIFY changed)
    Q_PROPERTY(QString signInStatusSymbol READ signInStatusSymbol NOTIFY changed)
    Q_PROPERTY(bool signInStatusIsError READ signInStatusIsError NOTIFY changed)
    Q_PROPERTY(QString signInUnavailableExplanation READ signInUnavailableExplanation NOTIFY changed)
    Q_PROPERTY(bool offersPasswordInstead READ offersPasswordInstead NOTIFY changed)
    // Appearance.
    Q_PROPERTY(int colorIndex READ colorIndex WRITE setColorIndex NOTIFY changed)
    Q_PROPERTY(QString previewName READ previewName NOTIFY changed)
    // The badge: each symbol button is symbol, title, selected.
    Q_PROPERTY(QVariantList badgeSymbols READ badgeSymbols NOTIFY changed)
    Q_PROPERTY(bool initialsSelected READ initialsSelected NOTIFY changed)
    Q_PROPERTY(QString badgeSymbol READ badgeSymbol NOTIFY changed)
    Q_PROPERTY(QString badgeEmoji READ badgeEmoji NOTIFY changed)
    Q_PROPERTY(QString emojiText READ emojiText WRITE setEmojiText NOTIFY changed)
    Q_PROPERTY(QString shortLabelText READ shortLabelText WRITE setShortLabelText NOTIFY changed)
    // The bottom bar and the result section.
    Q_PROPERTY(bool testing READ testing NOTIFY changed)
    Q_PROPERTY(bool testEnabled READ testEnabled NOTIFY changed)
    Q_PROPERTY(bool saveEnabled READ saveEnabled NOTIFY changed)
    Q_PROPERTY(QString saveError READ saveError NOTIFY changed)
    Q_PROPERTY(QString testSuccessLine READ testSuccessLine NOTIFY changed)
    Q_PROPERTY(QString failureAdvice READ failureAdvice NOTIFY changed)
    Q_PROPERTY(QString failureSymbol READ failureSymbol NOTIFY changed)
    // The certificate trust sheet, shown while the last test left a certificate to decide on.
    Q_PROPERTY(QObject* certificate READ certificate CONSTANT)
public:
    using SignInReply = MicrosoftSignInReply;
    // What the app supplies. The defaults describe an app with no accounts, no Microsoft sign-in
    // and nothing stored. main, storedCredentials, addAccount and signInWithMicrosoft have no
    // default, and calling an empty std::function throws std::bad_function_call, so they have to
    // be set before a form needs them.
    struct Services {
        // The executor the test runs on (the store's main one).
        std::function<asio::any_io_executor()> main;
        // Passed on to the form as a port, like storeColor, passwordState, storedSecret,
        // addAccount, signInWithMicrosoft and the two badge functions; this class does not call
        // them itself.
        std::function<std::size_t()> accountCount = [] { return std::size_t{0}; };
        // Called by edit(); std::nullopt means no such account, and then no form opens.
        std::function<std::optional<MailAccount>(const Uuid&)> account = [](const Uuid&) {
            return std::optional<MailAccount>();
        };
        std::function<int(const Uuid&)> storeColor = [](const Uuid&) { return 0; };
        std::function<std::optional<PasswordState>(const Uuid&)> passwordState = [](const Uuid&) {
            return std::optional<PasswordState>();
        };
        std::function<std::optional<std::string>(const Uuid&)> storedSecret = [](const Uuid&) {
            return std::optional<std::string>();
        };
        // The stored account's own credentials, as its sessions get them.
        std::function<CredentialProvider(const Uuid&)> storedCredentials;
        std::function<std::optional<std::string>(const MailAccount&, std::optional<std::string>)> addAccount;
        std::function<void(std::string loginHint, SignInReply)> signInWithMicrosoft;
        std::function<bool()> microsoftSignInAvailable = [] { return false; };
        // Reached through the model's cancelSignIn(), which calls it just while the form is
        // signing in.
        std::function<void()> cancelSignIn = [] {};
        TransportFactory transport;
        // Receives an address the form itself offers: one of the Google links or the app password
        // page.
        std::function<void(const QString&)> openURL = [](const QString&) {};
        // Copied into the certificate model's hooks in the constructor; the form is not given it.
        std::function<void(const QString&)> copyText = [](const QString&) {};
        std::function<std::optional<AccountBadge>(const Uuid&)> storedBadge = [](const Uuid&) {
            return std::optional<AccountBadge>();
        };
        std::function<void(const Uuid&, const AccountBadge&)> storeBadge = [](const Uuid&, const AccountBadge&) {};
    };

    explicit AccountFormModel(Services services, QObject* parent = nullptr);
    ~AccountFormModel() override;

    // Opens the form on the stored account with this id.
    Q_INVOKABLE void edit(const QString& accountID);
    // Opens the form for a new account from the preset (empty: Other IMAP/SMTP).
    Q_INVOKABLE void add(const QString& presetID);
    bool shown() const { return static_cast<bool>(form_); }
    // The pins the trust sheet adds to, once the app has made them (after the store).
    void setPins(std::shared_ptr<TLSPinStore> pins);
    // The same object for the model's whole life, so the property can be CONSTANT. It stays owned
    // by this class.
    QObject* certificate() const;
    // Null while no form is open. The pointer is borrowed and dangles once the form is closed or
    // replaced, so ask for it anew each time.
    AccountForm* form() const { return form_.get(); }

    bool editing() const;
    QString title() const;
    QString saveTitle() const;
    QVariantList providers() const;
    QString presetID() const;
    void setPresetID(const QString& id);
    QString name() const;
    void setName(const QString& text);
    QString email() const;
    void setEmail(const QString& text);
    QString username() const;
    void setUsername(const QString& text);
    QString password() const;
    void setPassword(const QString& text);
    QString imapHost() const;
    void setImapHost(const QString& text);
    int imapPort() const;
    void setImapPort(int port);
    // Security crosses to QML as the enum's number; the setter turns it back with
    // ServerChoices::securityFrom().
    int imapSecurity() const;
    void setImapSecurity(int security);
    // Depends on the present host, so the list has to be read again after imapHost changes;
    // changed() sees to that.
    QVariantList imapSecurityChoices() const;
    bool imapInsecure() const;
    QString smtpHost() const;
    void setSmtpHost(const QString& text);
    int smtpPort() const;
    void setSmtpPort(int port);
    int smtpSecurity() const;
    void setSmtpSecurity(int security);
    QVariantList smtpSecurityChoices() const;
    bool smtpInsecure() const;
    bool smtpSavesSent() const;
    void setSmtpSavesSent(bool on);
    QString insecureWarning() const;
    bool useOAuth() const;
    QString passwordPrompt() const;
    QString storedProblemLine() const;
    QString gmailPasswordHelp() const;
    // An empty map stands for no button; the same holds for googleLinks() without links.
    QVariantMap testAgain() const;
    QVariantMap googleLinks() const;
    // Opens one of the links the form offers in the default browser.
    Q_INVOKABLE void openLink(const QString& url);
    bool offersMicrosoftSignIn() const;
    bool microsoftSignInEnabled() const;
    QString providerNote() const;
    QString appPasswordURL() const;
    QString appPasswordLinkLabel() const;
    bool microsoftSignInAvailable() const;
    bool signingIn() const;
    QString signInTitle() const;
    QString signInStatus() const;
    QString signInStatusSymbol() const;
    bool signInStatusIsError() const;
    QString signInUnavailableExplanation() const;
    bool offersPasswordInstead() const;
    int colorIndex() const;
    void setColorIndex(int index);
    QString previewName() const;
    QVariantList badgeSymbols() const;
    bool initialsSelected() const;
    QString badgeSymbol() const;
    QString badgeEmoji() const;
    QString emojiText() const;
    void setEmojiText(const QString& text);
    QString shortLabelText() const;
    void setShortLabelText(const QString& text);
    Q_INVOKABLE void pickBadgeSymbol(const QString& symbol);
    Q_INVOKABLE void pickInitials();
    bool testing() const;
    bool testEnabled() const;
    bool saveEnabled() const;
    QString saveError() const;
    QString testSuccessLine() const;
    QString failureAdvice() const;
    QString failureSymbol() const;

    Q_INVOKABLE void signIn();
    // The browser never reports a cancel: the sheet's Cancel ends the sign-in that waits.
    Q_INVOKABLE void cancelSignIn();
    Q_INVOKABLE void usePasswordInstead();
    Q_INVOKABLE void testConnection();
    Q_INVOKABLE void save();
    // Closes at once, unlike the form's own dismiss port, which is queued; what was typed is
    // dropped.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void openAppPasswordPage();

Q_SIGNALS:
    // Carries no hint of what changed: each binding notified by it reads its value again, so
    // getters should stay cheap and free of side effects.
    void changed();
    // Emitted before changed() when a form opens from closed or closes; replacing an open form
    // does not emit it.
    void shownChanged();

private:
    // An account means editing and a preset means adding; the callers pass at most one of the two.
    // A form that is still open is replaced, and what was typed in it is lost.
    void open(std::optional<MailAccount> account, std::optional<std::string> presetID);
    void close();
    // Gives the open form or a shared blank one, so the getters need no null test; the setters
    // have to test form_ themselves.
    const AccountForm& current() const;
    // Defined in the .cpp, which is enough because it is private and used there alone. Field is
    // deduced from both arguments and has to match exactly, which is why the port setters pass
    // std::int64_t{port} and not a plain int.
    template <class Field>
    void setField(Field AccountForm::*field, Field value);

    // Comes before the other two, since the constructor builds certificate_ from it. Members are
    // destroyed in reverse, so the certificate model goes first, then the form, and the services
    // its ports reach into go last.
    Services services_;
    std::unique_ptr<AccountForm> form_;
    // Made once in the constructor and not replaced, so its hooks keep reaching whichever form is
    // open.
    std::unique_ptr<CertificateTrustModel> certificate_;
};

}  // namespace corvane
