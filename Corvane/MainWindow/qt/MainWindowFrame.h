#pragma once
// Keeps the main window's frame (where it is, its size, whether it is maximised) in the defaults
// under "CorvaneMainWindowFrame", and gives it back at the next start, fitted to the screens there
// are then. A change is saved once the window has settled (a drag moves and resizes it many times),
// and at once when the window is hidden or the app quits.
#include <memory>
#include <optional>
#include <string_view>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "MainWindow/core/WindowFrame.h"

class QQuickWindow;

namespace corvane {

class DefaultsDomain;

class MainWindowFrame : public QObject {
    Q_OBJECT
public:
    static constexpr std::string_view frameKey = "CorvaneMainWindowFrame";

    MainWindowFrame(QQuickWindow& window, std::shared_ptr<DefaultsDomain> defaults, QObject* parent = nullptr);
    ~MainWindowFrame() override;

    // Before the window is first shown: the saved frame, fitted to the screens. Nothing saved:
    // the window keeps the size it was made with.
    void restore();
    // Whether the window is to be first shown maximised (over the frame restore() gave it): the
    // caller shows it so, since a maximised state set before showing is dropped on X11.
    bool startsMaximized() const { return startsMaximized_; }
    // Saves the window's frame now, if it changed (the app calls it before the window goes).
    void save();

private:
    void noteChange();
    // Once the window manager has put its border around the shown window (a window as tall as
    // the screen reached past its edge by the title bar): the window brought back inside, border
    // and all, as far as its minimum allows. Once per window.
    void fitBorder();

    QPointer<QQuickWindow> window_;
    std::shared_ptr<DefaultsDomain> defaults_;
    std::optional<WindowFrame> saved_;
    // The frame a maximised window goes back to, as last seen while it was not maximised.
    std::optional<WindowFrame::Area> normal_;
    bool startsMaximized_ = false;
    bool borderFitted_ = false;
    QTimer settle_;
};

}  // namespace corvane
