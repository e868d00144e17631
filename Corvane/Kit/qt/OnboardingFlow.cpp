/*
 * Turns the injected services into the texts, row maps and flags the pages bind to, and leaves
 * page movement to the shell, whose signals it passes on. Accounts, profiles and code settings are
 * read from the services whenever a getter runs, so a view sees new state only after the matching
 * changed signal. Two answers are kept between calls: the provider guide, keyed by the typed
 * address, and the last notifications answer. Outside changes come in through accountsUpdated(),
 * the profile watcher and refresh().
 */
#include "Kit/qt/OnboardingFlow.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "Kit/core/AppDefaults.h"
#include "Kit/core/AppLockController.h"
#include "Kit/qt/AccountSetupRequest.h"
#include "Kit/qt/TandrelOnboardingShell.h"
#include "MIME/MailAddress.h"
#include "Organize/ProfileSuggestion.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"
#include "SignIn/OAuthConfiguration.h"
#include "SignIn/SetupGuide.h"
#include "Support/LinuxWording.h"
#include "Triage/CodeSettings.h"

namespace corvane {

namespace {


// A fixed text as this desktop says it.
QString sayHere(std::string_view line) { return QString::fromStdString(LinuxWording::localized(line)); }

// The title and detail go through sayHere() for this desktop's wording; the symbol is a name the
// view looks up, so it stays as given. Its length is passed along because a string_view need not
// end in a null.
QVariantMap pageHighlight(std::string_view systemImage, std::string_view title, std::string_view detail) {
    return {{"systemImage", QString::fromUtf8(systemImage.data(), qsizetype(systemImage.size()))},
            {"title", sayHere(title)},
            {"detail", sayHere(detail)}};
}

struct OnboardingGuideLook {
    std::string_view symbol;
    std::string_view suffix;  // after the provider's name in the card's title
};

// The looks are static because the caller gets a reference that must outlive the call. The
// other-server path leaves the switch, so it shares the final return with a value that matches no
// case.
const OnboardingGuideLook& onboardingGuideLook(SetupGuide::Path path) {
    static const OnboardingGuideLook appPassword{"key", ": you'll paste an app password"};
    static const OnboardingGuideLook signIn{"person.crop.circle.badge.checkmark", ": you'll sign in with Microsoft"};
    static const OnboardingGuideLook unavailable{"exclamationmark.triangle", " can't be added with this build"};
    static const OnboardingGuideLook bridge{"lock.shield", ": runs through Bridge on this Mac"};
    static const OnboardingGuideLook other{"server.rack", ": Corvane checks the domain next"};
    switch (path) {
        case SetupGuide::Path::appPassword: return appPassword;
        case SetupGuide::Path::microsoftSignIn: return signIn;
        case SetupGuide::Path::microsoftUnavailable: return unavailable;
        case SetupGuide::Path::localBridge: return bridge;
        case SetupGuide::Path::otherServer: break;
    }
    return other;
}

}  // namespace

// The guide worked out for one typed address. forEmail holds the text exactly as typed, blanks
// included, because it is compared with email_ as the cache key. While valid is false, guide is
// only default-made, so callers test valid first.
struct OnboardingFlow::Guide {
    QString forEmail;
    bool valid = false;
    SetupGuide guide;
};

OnboardingFlow::OnboardingFlow(Services services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      shell_(new TandrelOnboardingShell(kPageCount, QStringLiteral("Get Started"), this)) {
    // The shell is a child of this object, so Qt deletes it with the flow and no destructor code
    // is needed for it.
    connect(shell_, &TandrelOnboardingShell::pageChanged, this, &OnboardingFlow::pageChanged);
    connect(shell_, &TandrelOnboardingShell::finished, this, &OnboardingFlow::finished);
    stopWatchingProfiles_ = services_.watchProfiles([this] { profilesUpdated(); });
    // The answer may come before this call returns, as with the default service. The value is then
    // already in notifications_ when a view first reads it, though nobody has heard the signal.
    readNotifications();
}

OnboardingFlow::~OnboardingFlow() {
    // The watcher's callback holds a bare this, so it has to be stopped before the flow goes away.
    // The test is there because calling an empty std::function throws.
    if (stopWatchingProfiles_) stopWatchingProfiles_();
}

int OnboardingFlow::page() const { return shell_->page(); }

// With five pages the range is 0 to 4: a request for page 7 shows page 4, and -1 shows page 0.
void OnboardingFlow::setPage(int page) { shell_->setPage(std::clamp(page, 0, kPageCount - 1)); }

bool OnboardingFlow::backShown() const { return shell_->backShown(); }

QString OnboardingFlow::forwardTitle() const { return shell_->mainTitle(); }

QString OnboardingFlow::pageLabel() const { return shell_->pageLabel(); }

void OnboardingFlow::setEmail(const QString& email) {
    // Setting the same text again stops here, so a field bound both ways doesn't set off another
    // round of signals. On a real change emailChanged also makes the views read the set-up title,
    // canSetUp and the guide card again.
    if (email == email_) return;
    email_ = email;
    Q_EMIT emailChanged();
}

// Works the guide out on first use and again after the address changed. One emailChanged leads to
// several getters that all need it, and they share one lookup. The returned reference holds only
// until a call made after the next change of address, which replaces the object.
const OnboardingFlow::Guide& OnboardingFlow::guide() const {
    if (!guide_ || guide_->forEmail != email_) {
        auto g = std::make_unique<Guide>();
        g->forEmail = email_;
        // Validity and provider are judged on the trimmed text, so a pasted address with a blank
        // at the end still finds its guide.
        const auto trimmed = AccountSetupRequest::trimmedBlanksAndTabs(email_).toStdString();
        g->valid = MailAddress::looksValid(trimmed);
        // The second argument says whether this build carries a Microsoft sign-in configuration.
        if (g->valid) g->guide = SetupGuide::forEmail(trimmed, OAuthConfiguration::bundledMicrosoft().has_value());
        guide_ = std::move(g);
    }
    return *guide_;
}

bool OnboardingFlow::canSetUp() const {
    const auto& g = guide();
    return g.valid && g.guide.canContinue();
}

bool OnboardingFlow::showCodes() const {
    // Any surface other than off counts as on, including notifications alone.
    return CodeSettings::stored(*services_.defaults).surface != CodeSettings::Surface::off;
}

void OnboardingFlow::setShowCodes(bool on) {
    // The stored settings are read first and only the surface is altered, so the other code
    // settings go back as they were. For example, switching on from off gives the card, while
    // switching on with notification stored leaves notification in place.
    auto settings = CodeSettings::stored(*services_.defaults);
    // On keeps a surface the person chose (the card or notifications alone); otherwise the card.
    const bool chosen = settings.surface == CodeSettings::Surface::card ||
                        settings.surface == CodeSettings::Surface::notification;
    if (!on)
        settings.surface = CodeSettings::Surface::off;
    else if (!chosen)
        settings.surface = CodeSettings::Surface::card;
    // A failed write is only logged. The signal below goes out either way, so the switch reads
    // back what is really stored.
    if (!settings.store(*services_.defaults)) Logger("app").error("couldn't keep the code settings");
    Q_EMIT settingsChanged();
}

void OnboardingFlow::back() { shell_->perform(QStringLiteral("back")); }

void OnboardingFlow::forward() { shell_->pressMain(); }

void OnboardingFlow::setUp() {
    // The view may call this whatever its button shows, so the condition is tested again here.
    if (!canSetUp()) return;
    const auto& g = guide();
    // A provider without a preset is passed on as an empty preset id.
    services_.setup->start(QString::fromStdString(g.guide.presetID.value_or("")), email_);
    services_.bringMainWindowForward();
    // Drops the watch of an earlier set-up that hasn't ended, as otherwise setUpClosed would be
    // sent once for each press.
    QObject::disconnect(setUpWatch_);
    setUpWatch_ = connect(services_.setup, &AccountSetupRequest::changed, this, [this] {
        // The request signals other changes too, so the watch waits until the sheet is no longer
        // shown. It then removes itself, and later changes of the same request send no second
        // setUpClosed.
        if (services_.setup->showAccountSetup()) return;
        QObject::disconnect(setUpWatch_);
        Q_EMIT setUpClosed();
    });
}

void OnboardingFlow::addAnother() { setEmail(QString()); }

void OnboardingFlow::openAppPasswordPage() {
    const auto& g = guide();
    // The same conditions decide the link title in guideCard(), so a card without a link has
    // nothing to open here.
    if (g.valid && g.guide.path == SetupGuide::Path::appPassword && g.guide.appPasswordURL)
        services_.openURL(QString::fromStdString(*g.guide.appPasswordURL));
}

void OnboardingFlow::accountsUpdated() {
    const QString typed = AccountSetupRequest::trimmedBlanksAndTabs(email_);
    if (!typed.isEmpty() && accountAddresses().contains(typed, Qt::CaseInsensitive)) setEmail(QString());
    Q_EMIT accountsChanged();
    // The suggestions are worked out from the accounts.
    Q_EMIT profilesChanged();
}

void OnboardingFlow::profilesUpdated() { Q_EMIT profilesChanged(); }

QStringList OnboardingFlow::accountAddresses() const {
    QStringList addresses;
    for (const auto& account : services_.accounts()) addresses << QString::fromStdString(account.second);
    return addresses;
}

// --- Welcome

QVariantList OnboardingFlow::welcomeHighlights() {
    return {pageHighlight("tray.2", "All your accounts",
                      "iCloud, Gmail, Fastmail, Yahoo or any IMAP/SMTP server \u2014 one or twenty \u2014 in one window."),
            pageHighlight("square.grid.2x2", "Profiles", "Group accounts into Work, Home or Clients and switch between them."),
            pageHighlight("hand.raised", "Private by default",
                      "Remote images wait until you load them. Passwords stay in your Keychain.")};
}

// --- Accounts

QString OnboardingFlow::accountsHeading() const {
    return services_.accounts().empty() ? QStringLiteral("Add your first account")
                                        : QStringLiteral("Add another account");
}

QString OnboardingFlow::setUpTitle() const {
    const auto& g = guide();
    // The provider is named only when a preset is known; an invalid address or a provider without
    // one gets the plain title.
    if (g.valid && g.guide.presetID)
        return QStringLiteral("Set Up ") + QString::fromStdString(g.guide.providerName) + QStringLiteral("\u2026");
    return QStringLiteral("Set Up\u2026");
}

QVariantMap OnboardingFlow::guideCard() const {
    const auto& g = guide();
    // Without a valid address the map holds shown alone, so a view has to test it before it reads
    // the other keys.
    if (!g.valid) return {{"shown", false}};
    const auto& guide = g.guide;
    const auto& look = onboardingGuideLook(guide.path);
    QStringList steps, pitfalls;
    for (const auto& step : guide.steps) steps << sayHere(step);
    for (const auto& pitfall : guide.pitfalls) pitfalls << sayHere(pitfall);
    // An app-password page is offered only when that path applies and its address is known;
    // otherwise linkTitle is empty, which tells the view to show no link.
    const bool link = guide.path == SetupGuide::Path::appPassword && guide.appPasswordURL.has_value();
    return {{"shown", true},
            {"title", QString::fromStdString(guide.providerName) + sayHere(look.suffix)},
            {"systemImage", QString::fromUtf8(look.symbol.data(), qsizetype(look.symbol.size()))},
            {"danger", guide.path == SetupGuide::Path::microsoftUnavailable},
            {"steps", steps},
            {"pitfalls", pitfalls},
            {"pitfallSymbol", guide.path == SetupGuide::Path::microsoftUnavailable ? "info.circle" : "lightbulb"},
            {"linkTitle", link ? QStringLiteral("Open ") + QString::fromStdString(guide.providerName) +
                                     QStringLiteral("'s App-Password Page")
                               : QString()}};
}

QVariantMap OnboardingFlow::accountsRow() const {
    const QStringList addresses = accountAddresses();
    const auto n = addresses.size();
    if (n == 0)
        return {{"detail", sayHere("You can add more any time from the sidebar or Settings \u25B8 Accounts.")},
                {"status", "missing"},
                {"statusText", "None yet"},
                {"canAddAnother", false}};
    // The first three addresses are written out and the rest counted: five accounts give three
    // addresses and " and 2 more", while three accounts give no ending, since mid() stops at the
    // end of a shorter list.
    QString detail = addresses.mid(0, 3).join(QStringLiteral(", "));
    if (n >= 4) detail += QStringLiteral(" and %1 more").arg(n - 3);
    return {{"detail", detail}, {"status", "ok"}, {"statusText", QStringLiteral("%1 added").arg(n)}, {"canAddAnother", true}};
}

// --- Profiles

QString OnboardingFlow::profilesSubtitle() {
    // The key names are put into this desktop's form first and joined into the sentence, which
    // then goes through the wording as a whole. The joined text is a temporary that lives until
    // sayHere() returns, long enough for its string_view.
    return sayHere("Group accounts into Work, Home or Clients. Switch with the tiles at the top of the sidebar or " +
                LinuxWording::menuKeys("\u23031\u2026\u23039") + ".");
}

QVariantList OnboardingFlow::profilesHighlights() {
    return {pageHighlight("tray.2", "One inbox per profile", "All Inboxes, Favorites, search and counts follow the profile you pick."),
            pageHighlight("moon", "Quiet hours per profile", "Keep Work quiet in the evening and at weekends, without muting Home.")};
}

// The row has three forms: existing profiles are listed by name, otherwise suggestions are offered
// with a Create button, and with neither only the closing text is left. Existing profiles win, so
// Create is never offered beside them. The closing text is in all three.
QVariantMap OnboardingFlow::profilesRow() const {
    const auto profiles = services_.profiles();
    const QString closing =
        sayHere("Nothing to do now \u2014 create profiles any time in Settings \u25B8 Profiles, once you have a few accounts.");
    if (!profiles.empty()) {
        QStringList names;
        for (const auto& profile : profiles) {
            // A name of blanks alone would leave a gap between two commas, so it is listed as
            // Untitled.
            const QString name = QString::fromStdString(profile.name).trimmed();
            names << (name.isEmpty() ? QStringLiteral("Untitled") : name);
        }
        return {{"shown", true}, {"title", "Your profiles"}, {"detail", names.join(QStringLiteral(", "))},
                {"status", "ok"}, {"statusText", "Ready"}, {"canCreate", false}, {"closingText", closing}};
    }
    // The arguments match those in createProfiles(), so that Create adds what this row lists as
    // long as accounts and profiles stay the same.
    const auto suggested = ProfileSuggestion::suggestions(services_.accounts(), profiles, 2);
    if (suggested.empty()) return {{"shown", false}, {"closingText", closing}};
    QStringList entries;
    // Each entry is the profile's name and its number of accounts, so three accounts under Work
    // and one under Home read "Work: 3 · Home: 1".
    for (const auto& profile : suggested)
        entries << QString::fromStdString(profile.name) + QStringLiteral(": %1").arg(profile.accountIDs.size());
    return {{"shown", true}, {"title", "Suggested: Work and Home"}, {"detail", entries.join(QStringLiteral(" \u00B7 "))},
            {"status", "missing"}, {"statusText", "Not yet"}, {"canCreate", true}, {"closingText", closing},
            {"help", sayHere("Personal mail services go to Home, your own domains to Work. You can change it in Settings \u25B8 Profiles.")}};
}

void OnboardingFlow::createProfiles() {
    // Afresh: profiles made meanwhile (in Settings, say) leave nothing to suggest.
    const auto suggested = ProfileSuggestion::suggestions(services_.accounts(), services_.profiles(), 2);
    if (suggested.empty()) return;
    services_.addProfiles(suggested);
    // Sent here as well as by the watcher, so the row turns to "Your profiles" even with a
    // watchProfiles that never calls back, as the default one does.
    Q_EMIT profilesChanged();
}

// --- Codes

QString OnboardingFlow::notifications() const {
    switch (notifications_) {
        case Notifications::allowed: return QStringLiteral("allowed");
        case Notifications::denied: return QStringLiteral("denied");
        case Notifications::unknown: break;
    }
    return QStringLiteral("unknown");
}

// Here the desktop's notice server decides: there is nothing to ask for and no settings page of
// ours to open, so the row only tells.
QVariantMap OnboardingFlow::notificationsRow() const {
    // These three entries are the same in every state; the switch merges in the status and its
    // text. Until a first answer arrives the row shows the checking state.
    QVariantMap row{{"title", "Notifications"}, {"detail", "Banners for new mail and codes."}, {"systemImage", "bell.badge"}};
    switch (notifications_) {
        case Notifications::allowed:
            row.insert({{"status", "ok"}, {"statusText", "Allowed"}});
            break;
        case Notifications::denied:
            row.insert({{"status", "warning"}, {"statusText", "Off"}});
            break;
        case Notifications::unknown:
            row.insert({{"status", "checking"}, {"statusText", QStringLiteral("Checking\u2026")}});
            break;
    }
    return row;
}

void OnboardingFlow::readNotifications() {
    // The answer may come after the flow is gone. The flow holds the one strong reference to
    // alive_, so the weak pointer expires with it, and the callback must lock it before it touches
    // a member through this.
    services_.readNotifications([this, alive = std::weak_ptr<bool>(alive_)](Notifications answer) {
        // An unchanged answer sends no signal, so repeated refreshes don't make the views read the
        // row again.
        if (!alive.lock() || answer == notifications_) return;
        notifications_ = answer;
        Q_EMIT notificationsChanged();
    });
}

// The notch app doesn't run on this desktop: codes always show in the card.
QString OnboardingFlow::codesDetail() { return QStringLiteral("In a small Corvane card at the top of the screen."); }

QVariantList OnboardingFlow::codesHighlights() {
    // No window can be kept out of screenshots here, so the first line doesn't promise it.
    return {pageHighlight("lock", "Kept on this Mac", "Codes are found here and kept in memory until they expire."),
            pageHighlight("bell.slash", "No digits in notifications",
                      "Banners say who sent a code, not the code. The clipboard clears itself after 90 seconds.")};
}

// --- Privacy

QString OnboardingFlow::writingHelpText() const {
    // A setting that was never stored counts as off.
    return services_.defaults->boolean(AppDefaults::aiWritingHelpKey).value_or(false)
               ? sayHere("Writing help is on (Settings \u25B8 AI). It runs only when you click it.")
               : sayHere("AI writing help is off. AI apps can't read your mail unless you allow each one.");
}

QVariantList OnboardingFlow::privacyFacts() const {
    // Read at each call, so the last fact follows the setting once settingsChanged has been sent.
    const bool privateNotifications = AppLockController::storedSettings(*services_.defaults).privateNotifications;
    // `name`: the item's name for the view tests.
    auto fact = [](std::string_view symbol, const QString& line, const char* name = "privacyFact") {
        // The name defaults to the shared one; the writing-help line passes its own, so it can be
        // found apart from the rest.
        return QVariantMap{{"symbol", QString::fromUtf8(symbol.data(), qsizetype(symbol.size()))},
                           {"text", line},
                           {"name", QString::fromUtf8(name)}};
    };
    return {fact("photo", sayHere("Remote images and fonts wait until you load them; tracking pixels are removed.")),
            fact("person.crop.circle",
                 sayHere("Sender pictures come only from your Contacts \u2014 nothing is fetched from the internet.")),
            fact("key", sayHere("Passwords stay in your Keychain and go only to your mail server. Nothing is added to "
                             "Spotlight unless you turn it on.")),
            fact("sparkles", writingHelpText(), "writingHelpText"),
            fact("lock.shield",
                 privateNotifications
                     ? sayHere("Notifications are private: they say only \u201CNew message\u201D.")
                     : sayHere("Want banners without sender or subject? Turn on private notifications or app lock in "
                            "Settings \u25B8 Security."))};
}

void OnboardingFlow::refresh() {
    // The reload comes first because the views read the settings again as soon as settingsChanged
    // reaches them, and would otherwise get the old values.
    services_.defaults->reload();
    Q_EMIT settingsChanged();
    // This also sends profilesChanged, so the profiles row is read again without a call of its
    // own.
    accountsUpdated();
    readNotifications();
}

}  // namespace corvane
