#include "Kit/qt/OnboardingFlow.h"

#include <algorithm>
#include <optional>
#include <string>

#include "Kit/core/AppDefaults.h"
#include "Kit/qt/AccountSetupRequest.h"
#include "Kit/core/TandrelOnboardingPermission.h"
#include "Kit/qt/TandrelOnboardingShell.h"
#include "MIME/MailAddress.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"
#include "SignIn/SetupGuide.h"
#include "Triage/CodeSettings.h"

namespace corvane {

namespace {

// This build has no Microsoft client registration, so Microsoft accounts can't be signed in yet.
constexpr bool kMicrosoftSignInAvailable = false;

}  // namespace

struct OnboardingFlow::Guide {
    QString forEmail;
    bool valid = false;
    SetupGuide guide;
};

OnboardingFlow::OnboardingFlow(Services services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      shell_(new TandrelOnboardingShell(kPageCount, QStringLiteral("Get Started"), this)) {
    connect(shell_, &TandrelOnboardingShell::pageChanged, this, &OnboardingFlow::pageChanged);
    connect(shell_, &TandrelOnboardingShell::finished, this, &OnboardingFlow::finished);
    connect(shell_, &TandrelOnboardingShell::pageChanged, this, &OnboardingFlow::updateContinue);
}

QVariantMap OnboardingFlow::notificationsRow() const {
    const bool allowed = notifications_ == QStringLiteral("allowed");
    TandrelOnboardingPermission permission{"notifications", "Notifications", "Banners for new mail and codes.", "bell",
                                           allowed ? TandrelOnboardingPermissionState::granted
                                                   : TandrelOnboardingPermissionState::notYet,
                                           {}, {}};
    if (canAskForNotifications()) {
        permission.actionTitle = notificationsButtonTitle().toStdString();
        permission.action = [](TandrelOnboardingModel&) {};
    }
    const auto state = look(permission.state);
    auto text = [](std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); };
    const QString actionTitle = permission.actionTitle ? QString::fromStdString(*permission.actionTitle) : QString();
    return {{"title", text(permission.title)},
            {"detail", text(permission.detail)},
            {"systemImage", text(permission.systemImage)},
            {"stateLabel", text(state.label)},
            {"stateSymbol", text(state.symbol)},
            {"stateColorRole", text(state.colorRole)},
            {"needsAction", permission.needsAction()},
            {"actionTitle", actionTitle},
            {"help", tr("%1 for %2").arg(actionTitle, text(permission.title))}};
}

void OnboardingFlow::updateContinue() {
    shell_->setContinueIsPrimary(!(page() == kCodesPage && notificationsRow().value("needsAction").toBool()));
}

OnboardingFlow::~OnboardingFlow() = default;

int OnboardingFlow::page() const { return shell_->page(); }

void OnboardingFlow::setPage(int page) { shell_->setPage(std::clamp(page, 0, kPageCount - 1)); }

bool OnboardingFlow::backShown() const { return shell_->backShown(); }

QString OnboardingFlow::forwardTitle() const { return shell_->mainTitle(); }

QString OnboardingFlow::pageLabel() const { return shell_->pageLabel(); }

void OnboardingFlow::setEmail(const QString& email) {
    if (email == email_) return;
    email_ = email;
    Q_EMIT emailChanged();
}

QString OnboardingFlow::accountsHeading() const {
    return services_.accountNames().isEmpty() ? QStringLiteral("Add your first account")
                                              : QStringLiteral("Add another account");
}

const OnboardingFlow::Guide& OnboardingFlow::guide() const {
    if (!guide_ || guide_->forEmail != email_) {
        auto g = std::make_unique<Guide>();
        g->forEmail = email_;
        const auto trimmed = AccountSetupRequest::trimmedBlanksAndTabs(email_).toStdString();
        g->valid = MailAddress::looksValid(trimmed);
        if (g->valid) g->guide = SetupGuide::forEmail(trimmed, kMicrosoftSignInAvailable);
        guide_ = std::move(g);
    }
    return *guide_;
}

QString OnboardingFlow::providerName() const {
    const auto& g = guide();
    return g.valid ? QString::fromStdString(g.guide.providerName) : QString();
}

QStringList OnboardingFlow::guidance() const {
    QStringList lines;
    const auto& g = guide();
    if (!g.valid) return lines;
    for (const auto& step : g.guide.steps) lines << QString::fromStdString(step);
    for (const auto& pitfall : g.guide.pitfalls) lines << QString::fromStdString(pitfall);
    return lines;
}

bool OnboardingFlow::canSetUp() const {
    const auto& g = guide();
    return g.valid && g.guide.canContinue();
}

bool OnboardingFlow::showCodes() const {
    return CodeSettings::stored(*services_.defaults).surface != CodeSettings::Surface::off;
}

void OnboardingFlow::setShowCodes(bool on) {
    auto settings = CodeSettings::stored(*services_.defaults);
    // On keeps a surface the person chose (the card or notifications alone); otherwise the card.
    const bool chosen = settings.surface == CodeSettings::Surface::card ||
                        settings.surface == CodeSettings::Surface::notification;
    if (!on)
        settings.surface = CodeSettings::Surface::off;
    else if (!chosen)
        settings.surface = CodeSettings::Surface::card;
    if (!settings.store(*services_.defaults)) Logger("app").error("couldn't keep the code settings");
    Q_EMIT settingsChanged();
}

QString OnboardingFlow::writingHelpText() const {
    return services_.defaults->boolean(AppDefaults::aiWritingHelpKey).value_or(false)
               ? QStringLiteral("Writing help is on: text you ask it about goes to the AI provider you set up.")
               : QStringLiteral("Writing help is off: nothing you write leaves this computer for an AI provider.");
}

void OnboardingFlow::back() { shell_->perform(QStringLiteral("back")); }

void OnboardingFlow::forward() { shell_->pressMain(); }

void OnboardingFlow::setUp() {
    if (!canSetUp()) return;
    const auto& g = guide();
    services_.setup->start(QString::fromStdString(g.guide.presetID.value_or("")), email_);
    services_.bringMainWindowForward();
}

void OnboardingFlow::addAnother() { setEmail(QString()); }

void OnboardingFlow::accountsUpdated() {
    const QString typed = AccountSetupRequest::trimmedBlanksAndTabs(email_);
    if (!typed.isEmpty() && services_.accountNames().contains(typed, Qt::CaseInsensitive)) setEmail(QString());
    Q_EMIT accountsChanged();
}

QString OnboardingFlow::notificationsButtonTitle() const {
    if (notifications_ == QStringLiteral("allowed")) return QStringLiteral("Allowed");
    if (notifications_ == QStringLiteral("denied")) return QStringLiteral("Not Available");
    return QStringLiteral("Allow");
}

void OnboardingFlow::askForNotifications() {
    notifications_ = services_.requestNotifications();
    updateContinue();
    Q_EMIT notificationsChanged();
}

void OnboardingFlow::refresh() {
    services_.defaults->reload();
    Q_EMIT settingsChanged();
    accountsUpdated();
}

}  // namespace corvane
