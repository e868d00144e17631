#include "MainWindow/qt/MailCommands.h"

#include <algorithm>
#include <cmath>

#include "Kit/core/MessageWindowRoute.h"
#include "Kit/qt/AppLockObject.h"
#include "Kit/qt/MessageRouteMap.h"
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
    if (AppLockObject::refusesCommands()) return false;
    const auto& mail = store_.store();
    const auto selected = mail.selectedSummary();
    return selected && MessageWindowRoute::of(*selected, mail).has_value();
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
    openMessageWindow_(MessageRouteMap::forSummary(*mail.selectedSummary(), mail));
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
