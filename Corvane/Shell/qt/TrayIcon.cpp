#include "Shell/qt/TrayIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "Kit/qt/SymbolImageProvider.h"

#include "Shell/qt/AppWindows.h"

namespace corvane {

namespace {

// The envelope, badged while there is unread mail, drawn from the app's own symbols (no installed
// icon theme needed) in the desktop's text colour, which its panel is made to show.
QIcon envelopeIcon(int unread) {
    const QString symbol = QString::fromLatin1(TrayIcon::symbol(unread));
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(SymbolImageProvider::draw(symbol, QSize(size, size), ink, 2)));
    return icon;
}

}  // namespace

TrayIcon::TrayIcon(AppWindows& windows, QObject* parent)
    : QObject(parent), menu_(std::make_unique<QMenu>()), icon_(std::make_unique<QSystemTrayIcon>()) {
    menu_->addAction(tr("Open Corvane"), &windows, &AppWindows::openMain);
    menu_->addAction(tr("New Message"), &windows, [&windows] { windows.openCompose(); });
    menu_->addSeparator();
    menu_->addAction(tr("Quit Corvane"), &windows, &AppWindows::quit);
    icon_->setIcon(envelopeIcon(0));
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

void TrayIcon::setUnreadCount(int unread) {
    icon_->setToolTip(tooltip(unread));
    if (const bool badged = unread > 0; badged != badged_) {
        badged_ = badged;
        icon_->setIcon(envelopeIcon(unread));
    }
}

const char* TrayIcon::symbol(int unread) { return unread > 0 ? "envelope.badge" : "envelope"; }

QString TrayIcon::tooltip(int unread) {
    if (unread <= 0) return QStringLiteral("Corvane");
    return QStringLiteral("Corvane — %1 unread").arg(unread);
}

}  // namespace corvane
