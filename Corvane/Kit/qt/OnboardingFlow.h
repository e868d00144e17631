#pragma once
// The flow's state (OnboardingState): the page shown and the notifications permission
// (NotificationPermission, the Notifications enum below).
// The welcome window's five pages (welcome, accounts, profiles, verification codes, privacy) as
// one paged flow: which page shows, what each page says and what its controls write. A new flow
// starts on the welcome page with an empty address.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "Kit/qt/TandrelOnboardingShell.h"
#include "Organize/MailProfile.h"
#include "Support/Uuid.h"

namespace corvane {

class AccountSetupRequest;
class DefaultsDomain;

class OnboardingFlow : public QObject {
    Q_OBJECT
    // The frame the pages sit in: footer, dots, keys and page motion.
    Q_PROPERTY(corvane::TandrelOnboardingShell* shell READ shell CONSTANT)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(bool backShown READ backShown NOTIFY pageChanged)
    Q_PROPERTY(QString forwardTitle READ forwardTitle NOTIFY pageChanged)
    Q_PROPERTY(QString pageLabel READ pageLabel NOTIFY pageChanged)
    // The welcome page's three lines: systemImage, title, detail.
    Q_PROPERTY(QVariantList welcomeHighlights READ welcomeHighlights CONSTANT)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString accountsHeading READ accountsHeading NOTIFY accountsChanged)
    Q_PROPERTY(QString setUpTitle READ setUpTitle NOTIFY emailChanged)
    Q_PROPERTY(bool canSetUp READ canSetUp NOTIFY emailChanged)
    // The provider's guide for the typed address: shown, title, systemImage, danger, steps,
    // pitfalls, pitfallSymbol, linkTitle (empty: no app-password page).
    Q_PROPERTY(QVariantMap guideCard READ guideCard NOTIFY emailChanged)
    // The accounts added so far as their status row shows them: detail, status, statusText,
    // canAddAnother.
    Q_PROPERTY(QVariantMap accountsRow READ accountsRow NOTIFY accountsChanged)
    Q_PROPERTY(QString profilesSubtitle READ profilesSubtitle CONSTANT)
    Q_PROPERTY(QVariantList profilesHighlights READ profilesHighlights CONSTANT)
    // The profiles page's row: shown (false: the closing text instead), title, detail, status,
    // statusText, canCreate, closingText.
    Q_PROPERTY(QVariantMap profilesRow READ profilesRow NOTIFY profilesChanged)
    Q_PROPERTY(QString notifications READ notifications NOTIFY notificationsChanged)
    // The notifications permission as its row shows it: title, detail, systemImage, status,
    // statusText.
    Q_PROPERTY(QVariantMap notificationsRow READ notificationsRow NOTIFY notificationsChanged)
    Q_PROPERTY(bool showCodes READ showCodes WRITE setShowCodes NOTIFY settingsChanged)
    Q_PROPERTY(QString codesDetail READ codesDetail CONSTANT)
    Q_PROPERTY(QVariantList codesHighlights READ codesHighlights CONSTANT)
    // The privacy page's five facts: symbol, text.
    Q_PROPERTY(QVariantList privacyFacts READ privacyFacts NOTIFY settingsChanged)
public:
    static constexpr int kPageCount = 5;
    static constexpr int kCodesPage = 3;

    // How far notices may be shown, as the desktop's notice server tells: not read yet, a server
    // answers (allowed), or none does (denied).
    enum class Notifications { unknown, allowed, denied };

    struct Services {
        std::shared_ptr<DefaultsDomain> defaults;
        AccountSetupRequest* setup = nullptr;
        // The accounts added so far, id and address, in the store's order.
        std::function<std::vector<std::pair<Uuid, std::string>>()> accounts = [] {
            return std::vector<std::pair<Uuid, std::string>>();
        };
        // The profile book's profiles, and adding profiles to it.
        std::function<std::vector<MailProfile>()> profiles = [] { return std::vector<MailProfile>(); };
        std::function<void(const std::vector<MailProfile>&)> addProfiles = [](const std::vector<MailProfile>&) {};
        // Calls `changed` whenever the book changes, until the returned stop is called.
        std::function<std::function<void()>(std::function<void()> changed)> watchProfiles =
            [](const std::function<void()>&) { return std::function<void()>([] {}); };
        // Asks the desktop's notice server whether it serves notices; the answer may come later,
        // on the main thread.
        std::function<void(std::function<void(Notifications)>)> readNotifications =
            [](const std::function<void(Notifications)>& answer) { answer(Notifications::allowed); };
        // Brings the main window forward when one is open.
        std::function<void()> bringMainWindowForward = [] {};
        // Opens a web page in the person's browser.
        std::function<void(const QString&)> openURL = [](const QString&) {};
    };

    explicit OnboardingFlow(Services services, QObject* parent = nullptr);
    ~OnboardingFlow() override;

    TandrelOnboardingShell* shell() const { return shell_; }
    int page() const;
    void setPage(int page);
    int pageCount() const { return kPageCount; }
    bool backShown() const;
    QString forwardTitle() const;
    QString pageLabel() const;
    static QVariantList welcomeHighlights();

    const QString& email() const { return email_; }
    void setEmail(const QString& email);
    QString accountsHeading() const;
    QString setUpTitle() const;
    // A valid address whose provider can be set up in this build.
    bool canSetUp() const;
    QVariantMap guideCard() const;
    QVariantMap accountsRow() const;

    static QString profilesSubtitle();
    static QVariantList profilesHighlights();
    QVariantMap profilesRow() const;

    QString notifications() const;
    QVariantMap notificationsRow() const;
    bool showCodes() const;
    void setShowCodes(bool on);
    static QString codesDetail();
    static QVariantList codesHighlights();
    QString writingHelpText() const;
    QVariantList privacyFacts() const;

    Q_INVOKABLE void back();
    // Continue, or on the last page "Get Started", which finishes the flow.
    Q_INVOKABLE void forward();
    // The accounts page's set-up action: the main window's sheet, and setUpClosed once it closes.
    Q_INVOKABLE void setUp();
    // Clears the address field for the next account.
    Q_INVOKABLE void addAnother();
    // The guide's app-password page, in the browser.
    Q_INVOKABLE void openAppPasswordPage();
    // The profiles page's Create: the suggested Work and Home profiles, worked out afresh.
    Q_INVOKABLE void createProfiles();
    // The store's accounts changed: once the address in the field is among them it was added, and
    // the field is cleared for the next one.
    void accountsUpdated();
    void profilesUpdated();
    // Settings and the notice server can change while the window is open: re-read what the
    // pages show.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void pageChanged();
    void emailChanged();
    void accountsChanged();
    void profilesChanged();
    void notificationsChanged();
    void settingsChanged();
    void finished();
    // The sheet the set-up action opened has closed (an account added or cancelled): the keys
    // belong to the welcome window again.
    void setUpClosed();

private:
    struct Guide;
    const Guide& guide() const;
    QStringList accountAddresses() const;
    void readNotifications();

    Services services_;
    TandrelOnboardingShell* shell_;
    QString email_;
    Notifications notifications_ = Notifications::unknown;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::function<void()> stopWatchingProfiles_;
    QMetaObject::Connection setUpWatch_;
    mutable std::unique_ptr<Guide> guide_;
};

}  // namespace corvane
