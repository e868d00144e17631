#pragma once
// Ctrl+Q quits from every window of the app, as a desktop application's own key: the main window
// and a compose window, and as well Settings, a message window, the preview and the welcome window,
// which have no menu of their own to carry it. One filter on the application claims the key before
// any window's shortcut sees it and asks for the quit once per press; the menus only show the key.
#include <functional>

#include <QObject>

namespace corvane {

class QuitKey : public QObject {
    Q_OBJECT
public:
    QuitKey(std::function<void()> quit, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> quit_;
};

}  // namespace corvane
