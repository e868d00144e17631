#pragma once
// The menu-bar label (MenuBarLabel) is this icon: its badge and tooltip carry the unread count.
// The panel icon: shown while the tray setting is on; an envelope, badged while there is unread
// mail. A click opens the tray panel, its menu opens the main window, starts a new message or
// quits, and its tooltip carries the unread count.
#include <memory>

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace corvane {

class AppWindows;

class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(AppWindows& windows, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop shows tray icons at all.
    static bool available();
    void setShown(bool shown);
    void setUnreadCount(int unread);
    // "Corvane", or "Corvane — 3 unread" with unread mail.
    static QString tooltip(int unread);
    // The icon's symbol: "envelope.badge" with unread mail, else "envelope".
    static const char* symbol(int unread);

private:
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool badged_ = false;
};

}  // namespace corvane
