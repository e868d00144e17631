/*
 * Gives the view one QObject through which it reads and drives an account setup that lives in a
 * separate wizard object. Reads go through property getters, edits through property setters and
 * invokables, and the signals tell the bindings to read again. Whether a setup is open is simply
 * whether the model holds a wizard, so open() has to come before the actions that work on one.
 * What the model needs from the app arrives as a set of callbacks at construction, while the pin
 * store may follow later through setPins().
 */
#pragma once
// The add-account wizard as the sheet binds it: one wizard per opening, its fields, derived checks
// and texts as properties, its actions as invokables. The lookups, the connection test and saving
// run on the app's main executor and come back to the wizard there.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <asio/any_io_executor.hpp>

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "Protocols/MailTransport.h"
#include "Settings/core/MXLookup.h"
#include "Settings/core/MicrosoftSignInReply.h"
#include "SignIn/OAuthTokenSet.h"

namespace corvane {

// Declared but not included, so this header compiles without their definitions. In exchange,
// members that need the complete types, such as the destructor and the conversion of the
// certificate model to QObject*, cannot have their bodies here.
class CertificateTrustModel;
class SetupWizard;
class TLSPinStore;
struct MailAccount;

// Besides the callbacks the model stores just the wizard and the certificate model. It keeps no
// copies of the texts and flags it exposes, so a new property needs a getter that derives its
// value. Apart from shown and certificate the properties share changed(), and one emission makes
// QML evaluate the bindings on them again, so the getters should stay cheap and free of side
// effects.
class SetupWizardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QStringList stepTitles READ stepTitles NOTIFY changed)
    Q_PROPERTY(QString stepAccessibilityLabel READ stepAccessibilityLabel NOTIFY changed)
    Q_PROPERTY(bool backShown READ backShown NOTIFY changed)
    Q_PROPERTY(bool backEnabled READ backEnabled NOTIFY changed)
    Q_PROPERTY(bool continueShown READ continueShown NOTIFY changed)
    Q_PROPERTY(bool continueEnabled READ continueEnabled NOTIFY changed)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)
    Q_PROPERTY(bool checkingDomain READ checkingDomain NOTIFY changed)
    // You page.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString addedLine READ addedLine NOTIFY changed)
    // Each tile: id, title, selected.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QString domainStatusLine READ domainStatusLine NOTIFY changed)
    // Credentials step.
    Q_PROPERTY(bool usesMicrosoftSignIn READ usesMicrosoftSignIn NOTIFY changed)
    Q_PROPERTY(bool microsoftSignInAvailable READ microsoftSignInAvailable NOTIFY changed)
    Q_PROPERTY(QString signInUnavailableExplanation READ signInUnavailableExplanation NOTIFY changed)
    Q_PROPERTY(bool signingIn READ signingIn NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString signedInLine READ signedInLine NOTIFY changed)
    Q_PROPERTY(QString otherAccountWarning READ otherAccountWarning NOTIFY changed)
    Q_PROPERTY(QString signInError READ signInError NOTIFY changed)
    Q_PROPERTY(bool offersAppPassword READ offersAppPassword NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString appPasswordHeading READ appPasswordHeading NOTIFY changed)
    Q_PROPERTY(QString appPasswordGuidance READ appPasswordGuidance NOTIFY changed)
    Q_PROPERTY(QStringList appPasswordSteps READ appPasswordSteps NOTIFY changed)
    Q_PROPERTY(QString appPasswordURL READ appPasswordURL NOTIFY changed)
    Q_PROPERTY(QString appPasswordLinkLabel READ appPasswordLinkLabel NOTIFY changed)
    Q_PROPERTY(QString appPasswordNote READ appPasswordNote NOTIFY changed)
    Q_PROPERTY(QString microsoftPasswordNote READ microsoftPasswordNote NOTIFY changed)
    Q_PROPERTY(QString passwordPrompt READ passwordPrompt NOTIFY changed)
    Q_PROPERTY(QString passwordHelp READ passwordHelp NOTIFY changed)
    Q_PROPERTY(bool passwordHelpIsWarning READ passwordHelpIsWarning NOTIFY changed)
    // Servers page.
    Q_PROPERTY(QString serversButtonTitle READ serversButtonTitle NOTIFY changed)
    Q_PROPERTY(bool showsSummary READ showsSummary NOTIFY changed)
    Q_PROPERTY(QString incomingSummary READ incomingSummary NOTIFY changed)
    Q_PROPERTY(QString outgoingSummary READ outgoingSummary NOTIFY changed)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed)
    Q_PROPERTY(QString imapHost READ imapHost WRITE setImapHost NOTIFY changed)
    Q_PROPERTY(int imapPort READ imapPort WRITE setImapPort NOTIFY changed)
    Q_PROPERTY(int imapSecurity READ imapSecurity WRITE setImapSecurity NOTIFY changed)
    Q_PROPERTY(QVariantList imapSecurityChoices READ imapSecurityChoices NOTIFY changed)
    Q_PROPERTY(QString smtpHost READ smtpHost WRITE setSmtpHost NOTIFY changed)
    Q_PROPERTY(int smtpPort READ smtpPort WRITE setSmtpPort NOTIFY changed)
    Q_PROPERTY(int smtpSecurity READ smtpSecurity WRITE setSmtpSecurity NOTIFY changed)
    Q_PROPERTY(QVariantList smtpSecurityChoices READ smtpSecurityChoices NOTIFY changed)
    Q_PROPERTY(bool smtpSavesSent READ smtpSavesSent WRITE setSmtpSavesSent NOTIFY changed)
    Q_PROPERTY(QString insecureWarning READ insecureWarning NOTIFY changed)
    Q_PROPERTY(QString foundUsingLine READ foundUsingLine NOTIFY changed)
    Q_PROPERTY(QString confirmationLine READ confirmationLine NOTIFY changed)
    Q_PROPERTY(QString lookupLine READ lookupLine NOTIFY changed)
    Q_PROPERTY(bool testing READ testing NOTIFY changed)
    Q_PROPERTY(bool testEnabled READ testEnabled NOTIFY changed)
    Q_PROPERTY(QString testSuccessLine READ testSuccessLine NOTIFY changed)
    Q_PROPERTY(QString failureAdvice READ failureAdvice NOTIFY changed)
    Q_PROPERTY(QString failureSymbol READ failureSymbol NOTIFY changed)
    Q_PROPERTY(QVariantMap testAgain READ testAgain NOTIFY changed)
    Q_PROPERTY(QVariantMap appPasswordGoogleLinks READ appPasswordGoogleLinks NOTIFY changed)
    Q_PROPERTY(QVariantMap failedTestGoogleLinks READ failedTestGoogleLinks NOTIFY changed)
    Q_PROPERTY(QString tryHostsTitle READ tryHostsTitle NOTIFY changed)
    // Finish page.
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(int colorIndex READ colorIndex WRITE setColorIndex NOTIFY changed)
    Q_PROPERTY(QString screenerLine READ screenerLine NOTIFY changed)
    Q_PROPERTY(QString notVerifiedLine READ notVerifiedLine NOTIFY changed)
    Q_PROPERTY(QString saveError READ saveError NOTIFY changed)
    // The certificate trust sheet, shown while the last test left a certificate to decide on.
    Q_PROPERTY(QObject* certificate READ certificate CONSTANT)
public:
    // A callback with a default can be called as it is, even when the app leaves it out. main,
    // addAccount and signInWithMicrosoft have none, and calling an empty std::function throws
    // std::bad_function_call, so they need a value or a check before the call.
    struct Services {
        // The executor the lookups and the test run on (the store's main one, made on first use).
        std::function<asio::any_io_executor()> main;
        // A function and not a number, so the count is the one at the moment of the call; accounts
        // can be added through addAccount while the model lives.
        std::function<std::size_t()> accountCount = [] { return std::size_t{0}; };
        // Saves the account with its secret; the error's text when it could not.
        std::function<std::optional<std::string>(const MailAccount&, std::optional<std::string>)> addAccount;
        std::function<bool()> screenerEnabled = [] { return false; };
        TransportFactory transport;
        MXLookup lookup;
        std::function<void(const QString&)> openURL = [](const QString&) {};
        // The pins the trust sheet adds to; none: no certificate can be trusted.
        std::shared_ptr<TLSPinStore> pins;
        std::function<void(const QString&)> copyText = [](const QString&) {};
        // Microsoft sign-in for a login hint; none: not offered.
        std::function<void(std::string loginHint, MicrosoftSignInReply)> signInWithMicrosoft;
        // Answers false until the app supplies its own, which agrees with signInWithMicrosoft
        // being empty by default, so the two belong together. It is a function, so the answer may
        // change while the model lives.
        std::function<bool()> microsoftSignInAvailable = [] { return false; };
        std::function<void()> cancelSignIn = [] {};
    };

    // The services are taken by value and kept for the model's life, so whatever the callbacks
    // capture by pointer or reference has to live at least as long.
    explicit SetupWizardModel(Services services, QObject* parent = nullptr);
    // Must be defined where SetupWizard and CertificateTrustModel are complete types: the
    // unique_ptr members delete them, which does not compile against a forward declaration.
    ~SetupWizardModel() override;

    // The pin store, once the app has made it (after the store).
    void setPins(std::shared_ptr<TLSPinStore> pins);

    // Opens a fresh wizard for the preset (empty: none) and the address.
    Q_INVOKABLE void open(const QString& presetID, const QString& address);
    // There is no separate flag to keep in step with the wizard. Code that fills or empties
    // wizard_ therefore has to emit shownChanged(), or a binding on shown keeps its old value.
    bool shown() const { return static_cast<bool>(wizard_); }
    // A borrowed pointer, null while no wizard is open. It dies with the wizard, so do not keep it
    // across open(), which starts a fresh one, or close().
    SetupWizard* wizard() const { return wizard_.get(); }

    // Bindings can run these getters while no wizard is open, for example when changed() arrives
    // around closing, so each one needs an answer for that state too.
    int step() const;
    QStringList stepTitles() const;
    QString stepAccessibilityLabel() const;
    bool backShown() const;
    bool backEnabled() const;
    bool continueShown() const;
    bool continueEnabled() const;
    bool addEnabled() const;
    bool checkingDomain() const;
    QString name() const;
    void setName(const QString& text);
    QString email() const;
    void setEmail(const QString& text);
    QString addedLine() const;
    QVariantList tiles() const;
    QString domainStatusLine() const;
    bool usesMicrosoftSignIn() const;
    bool microsoftSignInAvailable() const;
    QString signInUnavailableExplanation() const;
    bool signingIn() const;
    bool signedIn() const;
    QString signedInLine() const;
    QString otherAccountWarning() const;
    QString signInError() const;
    bool offersAppPassword() const;
    QString password() const;
    void setPassword(const QString& text);
    QString appPasswordHeading() const;
    QString appPasswordGuidance() const;
    QStringList appPasswordSteps() const;
    QString appPasswordURL() const;
    QString appPasswordLinkLabel() const;
    QString appPasswordNote() const;
    QString microsoftPasswordNote() const;
    QString passwordPrompt() const;
    QString passwordHelp() const;
    bool passwordHelpIsWarning() const;
    QString serversButtonTitle() const;
    bool showsSummary() const;
    QString incomingSummary() const;
    QString outgoingSummary() const;
    QString username() const;
    void setUsername(const QString& text);
    QString imapHost() const;
    void setImapHost(const QString& text);
    int imapPort() const;
    // The type admits values no TCP port can have, such as -1 or 70000, so the signature alone
    // does not keep the port within 0 to 65535.
    void setImapPort(int port);
    int imapSecurity() const;
    // The choice crosses to QML as a plain int, so the compiler does not hold it to the entries of
    // imapSecurityChoices().
    void setImapSecurity(int security);
    QVariantList imapSecurityChoices() const;
    QString smtpHost() const;
    void setSmtpHost(const QString& text);
    int smtpPort() const;
    void setSmtpPort(int port);
    int smtpSecurity() const;
    void setSmtpSecurity(int security);
    QVariantList smtpSecurityChoices() const;
    bool smtpSavesSent() const;
    void setSmtpSavesSent(bool on);
    QString insecureWarning() const;
    QString foundUsingLine() const;
    QString confirmationLine() const;
    QString lookupLine() const;
    bool testing() const;
    bool testEnabled() const;
    QString testSuccessLine() const;
    QString failureAdvice() const;
    QString failureSymbol() const;
    // QML sees the map's entries as JavaScript properties. A key that is missing or spelt
    // differently there reads as undefined and raises no error, so renaming a key means changing
    // the pages as well.
    QVariantMap testAgain() const;
    QVariantMap appPasswordGoogleLinks() const;
    QVariantMap failedTestGoogleLinks() const;
    // Opens one of the links the pages offer in the default browser.
    Q_INVOKABLE void openLink(const QString& url);
    QString tryHostsTitle() const;
    QString displayName() const;
    int colorIndex() const;
    void setColorIndex(int index);
    QString screenerLine() const;
    QString notVerifiedLine() const;
    QString saveError() const;

    // The actions return nothing to QML. A page learns the outcome from properties such as step,
    // testing or saveError once changed() has been emitted.
    Q_INVOKABLE void advance();
    Q_INVOKABLE void back();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void save(bool addAnother);
    Q_INVOKABLE void pickProvider(const QString& tileID);
    Q_INVOKABLE void useAppPassword();
    Q_INVOKABLE void signIn();
    // The browser never reports a cancel: the page's Cancel ends the sign-in that waits.
    Q_INVOKABLE void cancelSignIn();
    Q_INVOKABLE void toggleServers();
    Q_INVOKABLE void runTest();
    Q_INVOKABLE void tryGuessedHosts();
    Q_INVOKABLE void openAppPasswordPage();
    // The property is CONSTANT, so QML does not expect another value later. The same object has to
    // be returned for the model's whole life, and what varies from test to test must change inside
    // it.
    QObject* certificate() const;

    // The ring colour of a colour slot in the current appearance.
    Q_INVOKABLE QColor accountColor(int index, bool dark) const;

Q_SIGNALS:
    // Says that something changed but not what, so a C++ listener has to read the values it cares
    // about again.
    void changed();
    // Kept apart from changed(), so an edit in a field does not evaluate the bindings on shown
    // again.
    void shownChanged();

private:
    void close();
    // Returns a reference, so unlike wizard() it cannot tell its caller by a null that no wizard
    // is open.
    const SetupWizard& current() const;
    // A plain field of the open wizard, told to the view when it changes.
    template <class Field>
    void setField(Field SetupWizard::*field, Field value);

    // Declared first and so destroyed last of the three: the callbacks still exist while the
    // wizard and the certificate model are being destroyed. Keep this order.
    Services services_;
    // The sole owner of the open wizard; null means closed, and shown() reads exactly that.
    std::unique_ptr<SetupWizard> wizard_;
    // Unlike wizard_ this must not be replaced after construction, because QML holds the object
    // through a CONSTANT property.
    std::unique_ptr<CertificateTrustModel> certificate_;
};

}  // namespace corvane
