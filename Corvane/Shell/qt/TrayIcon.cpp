#include "Shell/qt/TrayIcon.h"

#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "Shell/qt/AppWindows.h"

namespace corvane {

namespace {

// An envelope, drawn so that the icon needs no installed theme.
QIcon envelopeIcon() {
    auto themed = QIcon::fromTheme(QStringLiteral("mail-unread"));
    if (!themed.isNull()) return themed;
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2f, 0x5d, 0x8a), 4));
    painter.setBrush(QColor(0xf4, 0xf7, 0xfb));
    painter.drawRoundedRect(QRectF(6, 14, 52, 36), 4, 4);
    painter.drawPolyline(QPolygonF({QPointF(8, 17), QPointF(32, 36), QPointF(56, 17)}));
    return QIcon(pixmap);
}

}  // namespace

TrayIcon::TrayIcon(AppWindows& windows, QObject* parent)
    : QObject(parent), menu_(std::make_unique<QMenu>()), icon_(std::make_unique<QSystemTrayIcon>()) {
    menu_->addAction(tr("Open Corvane"), &windows, &AppWindows::openMain);
    menu_->addAction(tr("New Message"), &windows, [&windows] { windows.openCompose(); });
    menu_->addSeparator();
    menu_->addAction(tr("Quit Corvane"), &windows, &AppWindows::quit);
    icon_->setIcon(envelopeIcon());
    icon_->setContextMenu(menu_.get());
    icon_->setToolTip(tooltip(0));
    connect(icon_.get(), &QSystemTrayIcon::activated, &windows, [this, &windows](QSystemTrayIcon::ActivationReason reason) {
        // A click opens the panel beside the icon; the menu keeps the plain ways back.
        if (reason == QSystemTrayIcon::Trigger) windows.openTrayPanel(icon_->geometry());
    });
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::setShown(bool shown) { icon_->setVisible(shown); }

void TrayIcon::setUnreadCount(int unread) { icon_->setToolTip(tooltip(unread)); }

QString TrayIcon::tooltip(int unread) {
    if (unread <= 0) return QStringLiteral("Corvane");
    return QStringLiteral("Corvane — %1 unread").arg(unread);
}

}  // namespace corvane
