/*
 * Construction, the timer and the snapshot watcher all lead to reload(), which asks the provider
 * for a timeline, keeps its first entry and arms the timer again. refresh() then pushes that entry
 * into the three models together with the appearance and the wording. A palette change takes a
 * shorter path through followPalette() and setAppearance(): it redraws the kept entry without
 * asking the provider.
 */
#include "qt/WidgetBoard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <chrono>

#include "Platform/URLOpener.h"
#include "Surfaces/WidgetSnapshotFile.h"
#include "core/WidgetColors.h"
#include "qt/AccountsWidgetModel.h"
#include "qt/InboxWidgetModel.h"
#include "qt/SnapshotWatcher.h"
#include "qt/UnreadWidgetModel.h"

namespace corvane {

// One window holds the three widgets the way a widget stack does: the two small ones side by
// side above the large Inbox.
WidgetBoard::WidgetBoard(SnapshotProvider provider, WidgetWording wording, URLOpener& opener, QObject* parent)
    : QObject(parent),
      provider_(std::move(provider)),
      wording_(std::move(wording)),
      opener_(opener),
      unread_(new UnreadWidgetModel(WidgetFamily::small, this)),
      inbox_(new InboxWidgetModel(WidgetFamily::large, this)),
      accounts_(new AccountsWidgetModel(WidgetFamily::small, this)) {
    // The timer is both a member and a child. That is sound because members are destroyed before
    // the QObject base deletes its children, and the timer leaves the child list as it goes.
    nextTimeline_.setParent(this);
    nextTimeline_.setObjectName(QStringLiteral("nextTimeline"));
    nextTimeline_.setSingleShot(true);
    connect(&nextTimeline_, &QTimer::timeout, this, &WidgetBoard::reload);
    if (provider_.container()) {
        const auto file = WidgetSnapshotFile::url(*provider_.container());
        watcher_ = std::make_unique<SnapshotWatcher>(QString::fromStdString(file.string()));
        connect(watcher_.get(), &SnapshotWatcher::changed, this, &WidgetBoard::reload);
    }
    if (qApp) {
        qApp->installEventFilter(this);
        // Runs before the first reload() so that the first entry from the provider is already
        // drawn in the desktop's appearance.
        followPalette();
    }
    reload();
}

WidgetBoard::~WidgetBoard() {
    // qApp is null once the application object is gone.
    if (qApp) qApp->removeEventFilter(this);
}

QObject* WidgetBoard::unread() const { return unread_; }
QObject* WidgetBoard::inbox() const { return inbox_; }
QObject* WidgetBoard::accounts() const { return accounts_; }
QColor WidgetBoard::paperColor() const { return QColor::fromRgba(WidgetColors::paperColor(appearance_)); }
QColor WidgetBoard::textColor() const { return QColor::fromRgba(WidgetColors::primaryText(appearance_)); }
QColor WidgetBoard::softTextColor() const { return QColor::fromRgba(WidgetColors::softText(appearance_)); }
QColor WidgetBoard::dividerColor() const { return QColor::fromRgba(WidgetColors::divider(appearance_)); }

bool WidgetBoard::open(const QString& link) { return opener_.open(link.toStdString()); }

void WidgetBoard::reload() {
    SnapshotTimeline timeline = provider_.timeline();
    // An empty timeline leaves the previous entry on show.
    if (!timeline.entries.empty()) entry_ = std::move(timeline.entries.front());
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(timeline.reloadAfter - entry_.date);
    // An entry dated 14:00 with a reload at 15:00 gives 3,600,000 ms. A reload time already past
    // becomes 0 and fires on the next pass of the event loop; the upper bound of one day,
    // 86,400,000 ms, keeps the cast within int. Starting a running timer restarts it, so a reload
    // caused by the watcher also moves the next one.
    nextTimeline_.start(static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 24 * 3600 * 1000)));
    refresh();
}

void WidgetBoard::setAppearance(InkAppearance appearance) {
    if (appearance == appearance_) return;
    appearance_ = appearance;
    emit appearanceChanged();
    refresh();
}

bool WidgetBoard::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application sees the events of every object, hence the check on the
    // receiver.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) followPalette();
    return QObject::eventFilter(watched, event);
}

void WidgetBoard::refresh() {
    // Read once, so that all three widgets word their dates against the same instant.
    const Date drawingTime = corvane::currentDate();
    unread_->update(entry_, appearance_, wording_, drawingTime);
    inbox_->update(entry_, appearance_, wording_, drawingTime);
    accounts_->update(entry_, appearance_, wording_, drawingTime);
}

void WidgetBoard::followPalette() {
    // Qt 6.4 has no colour-scheme hint and no contrast setting: the desktop's window colour tells
    // light from dark.
    const QRgb window = QGuiApplication::palette().color(QPalette::Window).rgb();
    setAppearance(WidgetColors::appearanceForWindow(window & 0xFFFFFF, false));
}

}  // namespace corvane
