#pragma once
// The welcome window's five pages (welcome, accounts, profiles, verification codes, privacy) as
// one paged flow: which page shows, what each page says and what its controls write. A new flow
// starts on the welcome page with an empty address.
#include <functional>
#include <memory>

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "Kit/qt/TandrelOnboardingShell.h"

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
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString accountsHeading READ accountsHeading NOTIFY accountsChanged)
    Q_PROPERTY(QStringList accountNames READ accountNames NOTIFY accountsChanged)
    Q_PROPERTY(QString providerName READ providerName NOTIFY emailChanged)
    Q_PROPERTY(QStringList guidance READ guidance NOTIFY emailChanged)
    Q_PROPERTY(bool canSetUp READ canSetUp NOTIFY emailChanged)
    Q_PROPERTY(QString notifications READ notifications NOTIFY notificationsChanged)
    Q_PROPERTY(QString notificationsButtonTitle READ notificationsButtonTitle NOTIFY notificationsChanged)
    Q_PROPERTY(bool canAskForNotifications READ canAskForNotifications NOTIFY notificationsChanged)
    // The notifications permission as its row shows it: title, detail, systemImage, stateLabel,
    // stateSymbol, stateColorRole, needsAction, actionTitle, help.
    Q_PROPERTY(QVariantMap notificationsRow READ notificationsRow NOTIFY notificationsChanged)
    Q_PROPERTY(bool showCodes READ showCodes WRITE setShowCodes NOTIFY settingsChanged)
    Q_PROPERTY(QString writingHelpText READ writingHelpText NOTIFY settingsChanged)
public:
    static constexpr int kPageCount = 5;
    static constexpr int kCodesPage = 3;

    struct Services {
        std::shared_ptr<DefaultsDomain> defaults;
        AccountSetupRequest* setup = nullptr;
        // The names of the accounts added so far.
        std::function<QStringList()> accountNames = [] { return QStringList(); };
        // Asks for permission to show notices: "allowed" or "denied".
        std::function<QString()> requestNotifications = [] { return QStringLiteral("allowed"); };
        // Brings the main window forward when one is open.
        std::function<void()> bringMainWindowForward = [] {};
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

    const QString& email() const { return email_; }
    void setEmail(const QString& email);
    QString accountsHeading() const;
    QStringList accountNames() const { return services_.accountNames(); }
    QString providerName() const;
    QStringList guidance() const;
    // A valid address whose provider can be set up in this build.
    bool canSetUp() const;

    const QString& notifications() const { return notifications_; }
    // "Allow" until asked, then "Allowed" or "Not Available"; asking again only while not allowed.
    QString notificationsButtonTitle() const;
    bool canAskForNotifications() const { return notifications_ != QStringLiteral("allowed"); }
    QVariantMap notificationsRow() const;
    bool showCodes() const;
    void setShowCodes(bool on);
    QString writingHelpText() const;

    Q_INVOKABLE void back();
    // Continue, or on the last page "Get Started", which finishes the flow.
    Q_INVOKABLE void forward();
    // The accounts page's set-up action.
    Q_INVOKABLE void setUp();
    // Clears the address field for the next account.
    Q_INVOKABLE void addAnother();
    // The store's accounts changed: once the address in the field is among them it was added, and
    // the field is cleared for the next one.
    void accountsUpdated();
    Q_INVOKABLE void askForNotifications();
    // Settings can change while the window is open: re-read what the pages show.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void pageChanged();
    void emailChanged();
    void accountsChanged();
    void notificationsChanged();
    void settingsChanged();
    void finished();

private:
    struct Guide;
    const Guide& guide() const;
    // While the codes page still has a permission to act on, its button is the prominent one.
    void updateContinue();

    Services services_;
    TandrelOnboardingShell* shell_;
    QString email_;
    QString notifications_ = QStringLiteral("unknown");
    mutable std::unique_ptr<Guide> guide_;
};

}  // namespace corvane
