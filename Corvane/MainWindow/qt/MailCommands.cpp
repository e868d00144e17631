/*
 * Answers which app-wide mail commands can act now and runs them for the menus. Each can-query is
 * worked out on demand from the store, the app lock or the defaults, and the commands here ask
 * their query again before acting, so a stale menu item does nothing. Change signals have separate
 * sources: accounts, reader and lock raise enabledChanged, the defaults observer raises
 * zoomChanged, and a watch on the store's requests raises undoChanged. setMenus builds the three
 * menu models, which share this object's store.
 */
#include "MainWindow/qt/MailCommands.h"

#include "MailStore/core/TriageToast.h"

#include <algorithm>
#include <cmath>

#include "Kit/core/AppDefaults.h"
#include "Kit/core/MessageWindowRoute.h"
#include "Kit/qt/AppLockObject.h"
#include "Kit/qt/MessageRouteMap.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/qt/MailboxMenuItems.h"
#include "MainWindow/qt/MessageMenuItems.h"
#include "MainWindow/qt/ProfileMenuItems.h"
#include "MainWindow/qt/StoreWatch.h"
#include "MessageList/ReaderZoom.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {

MailCommands::MailCommands(StoreObject& store, std::function<void(const QVariantMap&)> openMessageWindow,
                           QObject* parent)
    : QObject(parent), store_(store), openMessageWindow_(std::move(openMessageWindow)) {
    // The account count decides canGetNewMail and the selected message decides
    // canOpenMessageWindow, so both kinds of change have to refresh the enabled states.
    connect(&store_, &StoreObject::accountsChanged, this, &MailCommands::enabledChanged);
    connect(&store_, &StoreObject::readerChanged, this, &MailCommands::enabledChanged);
    if (auto* lock = AppLockObject::shared()) connect(lock, &AppLockObject::changed, this, &MailCommands::enabledChanged);
    // A size set elsewhere (another window's menu, Settings) moves the items' states too.
    if (const auto& defaults = store_.store().environment().defaults)
        defaults->observeChanges([this, alive = std::weak_ptr<bool>(alive_)](std::string_view key) {
            // The observer is not taken off in this class, so it may be called after this object
            // is gone. The weak pointer is tried before `this` is touched: once alive_ is reset,
            // lock() gives null and the callback ends there.
            if (alive.lock() && key == "readerZoom") Q_EMIT zoomChanged();
        });
    // The toast comes and goes with the store's requests.
    toastWatch_ = std::make_unique<StoreWatch>(store_.store(), std::initializer_list<StoreGroup>{StoreGroup::requests},
                                               [this] { Q_EMIT undoChanged(); });
}

// Resetting alive_ disarms the defaults observer before the members go. The destructor stands here
// because the unique_ptr members need the complete menu and watch types, which the header only
// declares.
MailCommands::~MailCommands() { alive_.reset(); }

// The services call back into this object at each use, so the items see the present selection and
// lock instead of a copy taken now. Calling this again replaces all three models.
void MailCommands::setMenus(std::function<void(const QString&)> toolbarCommand,
                            std::function<bool(const QString&)> canReaderCommand,
                            std::function<void(const QString&)> readerCommand) {
    messageItems_ = std::make_unique<MessageMenuItems>(MessageMenuItems::Services{
        .canOpenInWindow = [this] { return canOpenMessageWindow(); },
        .openInWindow = [this] { openMessageWindow(); },
        .toolbarCommand = std::move(toolbarCommand),
        .canReaderCommand = std::move(canReaderCommand),
        .readerCommand = std::move(readerCommand)});
    mailboxItems_ = std::make_unique<MailboxMenuItems>();
    profileItems_ = std::make_unique<ProfileMenuItems>();
    // The casts give the braced list one element type; three different pointer types would not
    // compile in a range-for.
    for (VariantRowModel* items : {static_cast<VariantRowModel*>(messageItems_.get()), static_cast<VariantRowModel*>(mailboxItems_.get()),
                                   static_cast<VariantRowModel*>(profileItems_.get())})
        items->setStore(&store_);
    // The window may have come to the front before the menus existed, and setWindowActive ignores
    // an unchanged value, so the present flag is handed over here.
    messageItems_->setWindowActive(windowActive_);
    mailboxItems_->setWindowActive(windowActive_);
}

// Null until setMenus has run. The three properties are CONSTANT, so a binding that read null
// would not be told of the later value: setMenus has to come before the QML reads them.
QObject* MailCommands::messageItems() const { return messageItems_.get(); }
QObject* MailCommands::mailboxItems() const { return mailboxItems_.get(); }
QObject* MailCommands::profileItems() const { return profileItems_.get(); }

bool MailCommands::canUndo() const {
    const auto& toast = store_.store().toast();
    // A toast on screen is not enough, since some only report; it must also offer an undo.
    return toast && toast->canUndo && !AppLockObject::refusesCommands();
}

QString MailCommands::undoTitle(bool fieldCanUndo) const {
    if (fieldCanUndo) return QStringLiteral("Undo Typing");
    const auto& toast = store_.store().toast();
    // A toast without an undo is treated like no toast, and both end in plain "Undo". An action
    // named "Archive" gives "Undo Archive".
    const std::string name = toast && toast->canUndo ? undoActionName(*toast) : std::string();
    return name.empty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + QString::fromStdString(name);
}

void MailCommands::undo() {
    if (canUndo()) store_.store().performToastUndo();
}

void MailCommands::setWindowActive(bool active) {
    if (active == windowActive_) return;
    windowActive_ = active;
    // The models are told before the signal goes out, so whoever reacts to windowActiveChanged
    // finds them already up to date.
    if (messageItems_) messageItems_->setWindowActive(active);
    if (mailboxItems_) mailboxItems_->setWindowActive(active);
    Q_EMIT windowActiveChanged();
}

// While the app is locked no command reaches the mail, whether from a key, a menu or the panel.
bool MailCommands::canGetNewMail() const { return !AppLockObject::refusesCommands() && store_.accountCount() > 0; }

bool MailCommands::canNewMessage() const { return store_.store().canCompose(); }

bool MailCommands::canOpenMessageWindow() const {
    if (AppLockObject::refusesCommands()) return false;
    const auto& mail = store_.store();
    const auto selected = mail.selectedSummary();
    // A selected message for which no route can be made counts as not openable, so the command is
    // off for it.
    return selected && MessageWindowRoute::of(*selected, mail).has_value();
}

QString MailCommands::sidebarTitle(bool shown) {
    return shown ? QStringLiteral("Hide Sidebar") : QStringLiteral("Show Sidebar");
}

void MailCommands::windowAppeared() {
    auto& mail = store_.store();
    const auto& defaults = mail.environment().defaults;
    // Missing defaults and an unset key both count as not shown, which leads to the welcome
    // window.
    const bool onboardingShown = defaults && defaults->boolean(AppDefaults::onboardingShownKey).value_or(false);
    if (mail.accounts().empty()) {
        if (!onboardingShown) {
            if (showOnboarding_) showOnboarding_();
            return;
        }
        // The welcome pages were seen: the add-account sheet, for a new account. It leaves the
        // window's keys and menus working, so Settings and the rest stay in reach.
        mail.changeRequests([](StoreRequests& requests) {
            requests.editingAccount.reset();
            requests.showAccountSetup = true;
        });
        return;
    }
    // Having an account counts as having seen the welcome pages: if all accounts are removed
    // later, the next appearance opens the add-account sheet and not the welcome window.
    if (defaults && !onboardingShown) (void)defaults->set(AppDefaults::onboardingShownKey, true);
    if (!AppLockObject::refusesCommands()) mail.checkForNewMail();
}

void MailCommands::getNewMail() {
    if (canGetNewMail()) store_.store().checkForNewMail();
}

void MailCommands::refresh() {
    if (canGetNewMail()) store_.store().refreshSelected();
}

void MailCommands::openMessageWindow() {
    if (!canOpenMessageWindow()) return;
    // The route every other opener builds too, so the message's window comes forward if open.
    const auto& mail = store_.store();
    // The dereference relies on the check above, which found a selected summary in the same call.
    openMessageWindow_(MessageRouteMap::forSummary(*mail.selectedSummary(), mail));
}

double MailCommands::readerZoom() const {
    const auto& defaults = store_.store().environment().defaults;
    const auto zoom = defaults ? defaults->number("readerZoom") : std::nullopt;
    // The number comes back as stored, even outside the steps' range; readerScale is the one to
    // draw with.
    return zoom.value_or(ReaderZoom::defaultZoom);
}

double MailCommands::readerScale() const { return ReaderZoom::scale(readerZoom()); }

bool MailCommands::canZoomIn() const { return ReaderZoom::canStep(1, readerZoom()); }
bool MailCommands::canZoomOut() const { return ReaderZoom::canStep(-1, readerZoom()); }
// A size within the tolerance of 1.0 counts as actual size, so a rounding remainder does not leave
// the command enabled.
bool MailCommands::canActualSize() const { return std::abs(readerZoom() - 1.0) >= ReaderZoom::stepTolerance; }

void MailCommands::setZoom(double zoom) {
    const auto& defaults = store_.store().environment().defaults;
    // Without defaults there is nowhere to keep a size, so the zoom commands change nothing.
    if (!defaults || zoom == readerZoom()) return;
    // Written at once, so every reader bound to the key follows; the observer tells the items.
    (void)defaults->set("readerZoom", zoom);
}

void MailCommands::zoomIn() {
    if (canZoomIn()) setZoom(ReaderZoom::step(1, readerZoom()));
}
void MailCommands::zoomOut() {
    if (canZoomOut()) setZoom(ReaderZoom::step(-1, readerZoom()));
}
void MailCommands::actualSize() {
    if (canActualSize()) setZoom(ReaderZoom::defaultZoom);
}

}  // namespace corvane
