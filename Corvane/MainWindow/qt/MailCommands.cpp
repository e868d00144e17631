#include "MainWindow/qt/MailCommands.h"

#include <algorithm>
#include <cmath>

#include "Kit/qt/AppLockObject.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"

namespace corvane {

MailCommands::MailCommands(StoreObject& store, std::function<void(const QVariantMap&)> openMessageWindow,
                           QObject* parent)
    : QObject(parent), store_(store), openMessageWindow_(std::move(openMessageWindow)) {
    connect(&store_, &StoreObject::accountsChanged, this, &MailCommands::enabledChanged);
    connect(&store_, &StoreObject::readerChanged, this, &MailCommands::enabledChanged);
    if (auto* lock = AppLockObject::shared()) connect(lock, &AppLockObject::changed, this, &MailCommands::enabledChanged);
}

// While the app is locked no command reaches the mail, whether from a key, a menu or the panel.
bool MailCommands::canGetNewMail() const { return !AppLockObject::refusesCommands() && store_.accountCount() > 0; }

bool MailCommands::canOpenMessageWindow() const {
    const auto& open = store_.store().openMessage();
    return !AppLockObject::refusesCommands() && open && !open->isLoading;
}

void MailCommands::getNewMail() {
    if (canGetNewMail()) store_.store().checkForNewMail();
}

void MailCommands::refresh() {
    if (canGetNewMail()) store_.store().refreshSelected();
}

void MailCommands::openMessageWindow() {
    if (!canOpenMessageWindow()) return;
    const auto& summary = store_.store().openMessage()->summary;
    // A message of the selected mailbox names its account only through the mailbox's reference;
    // the window finds its message by the account.
    const auto ref = store_.store().ref(summary);
    const auto account = summary.accountID ? summary.accountID
                         : ref             ? std::optional(ref->accountID)
                                           : std::nullopt;
    openMessageWindow_({
        {"accountID", QString::fromStdString(account ? account->string() : "")},
        {"mailbox", QString::fromStdString(summary.mailbox)},
        {"uid", summary.uid},
        {"subject", store_.openMessageSubject()},
        {"text", store_.openMessageHeader() + QStringLiteral("\n\n") + store_.openMessageBody()},
    });
}

void MailCommands::setZoom(double zoom) {
    // Whole tenths, so that steps in and out land on the same sizes.
    zoom = std::clamp(std::round(zoom * 10.0) / 10.0, kMinimumZoom, kMaximumZoom);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    Q_EMIT zoomChanged();
}

void MailCommands::zoomIn() { setZoom(zoom_ + kZoomStep); }
void MailCommands::zoomOut() { setZoom(zoom_ - kZoomStep); }
void MailCommands::actualSize() { setZoom(1.0); }

}  // namespace corvane
