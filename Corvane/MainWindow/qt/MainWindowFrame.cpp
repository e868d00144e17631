/*
 * Remembers one window's area and maximised state between runs. Changes of position, size or state
 * restart a single-shot timer; when it runs out, the window is fitted inside the screen with its
 * border (once) and then saved. save() writes only a frame that differs from saved_, which mirrors
 * what the defaults last gave or were given. normal_ joins the two directions: restore() fills it,
 * and save() stores it for a window that is maximised.
 */
#include "MainWindow/qt/MainWindowFrame.h"

#include <vector>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include "Platform/DefaultsDomain.h"

namespace corvane {

namespace {

constexpr int kSettleMilliseconds = 400;

WindowFrame::Area areaOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// Each screen's free area, the primary first, less the window manager's border around the window:
// the room the window's own area has on it.
std::vector<WindowFrame::Area> mainFrameRooms(const QMargins& border) {
    // Qt's geometry leaves the border out, so the border comes off the screen instead: on a 1920
    // by 1080 screen at 0,0 with a title bar of 30, the room starts at y 30 and is 1050 high.
    std::vector<WindowFrame::Area> screens;
    if (auto* primary = QGuiApplication::primaryScreen()) screens.push_back(areaOf(primary->availableGeometry() - border));
    for (auto* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) screens.push_back(areaOf(screen->availableGeometry() - border));
    return screens;
}

}  // namespace

MainWindowFrame::MainWindowFrame(QQuickWindow& window, std::shared_ptr<DefaultsDomain> defaults, QObject* parent)
    : QObject(parent), window_(&window), defaults_(std::move(defaults)),
      saved_(WindowFrame::decoded(defaults_->texts(frameKey))) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, [this] {
        fitBorder();
        save();
    });
    for (const auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(&window, signal, this, &MainWindowFrame::noteChange);
    connect(&window, &QWindow::windowStateChanged, this, &MainWindowFrame::noteChange);
    connect(&window, &QWindow::visibleChanged, this, [this] {
        if (window_ && !window_->isVisible()) save();
    });
}

MainWindowFrame::~MainWindowFrame() = default;

void MainWindowFrame::restore() {
    if (!window_ || !saved_) return;
    const auto minimum = window_->minimumSize();
    const auto screens = mainFrameRooms(window_->frameMargins());
    const auto frame = saved_->fitted(screens, {0, 0, minimum.width(), minimum.height()});
    // Kept from here as well, so a window shown maximised straight away still has an area to save.
    normal_ = frame.area;
    window_->setGeometry(frame.area.x, frame.area.y, frame.area.width, frame.area.height);
    startsMaximized_ = frame.maximized;
}

void MainWindowFrame::noteChange() { settle_.start(); }

void MainWindowFrame::fitBorder() {
    if (!window_ || borderFitted_ || !window_->isVisible() || window_->windowStates() != Qt::WindowNoState) return;
    const QMargins border = window_->frameMargins();
    // A border still unknown leaves borderFitted_ false, so a later settling tries again.
    if (border.isNull()) return;
    borderFitted_ = true;
    const auto minimum = window_->minimumSize();
    const auto here = areaOf(window_->geometry());
    const auto fit = WindowFrame{here, false}.fitted(mainFrameRooms(border), {0, 0, minimum.width(), minimum.height()});
    if (fit.area != here) window_->setGeometry(fit.area.x, fit.area.y, fit.area.width, fit.area.height);
}

void MainWindowFrame::save() {
    settle_.stop();
    if (!window_) return;
    const auto states = window_->windowStates();
    // A minimised or full-screen window says nothing of the frame to come back to.
    if (states & (Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    const bool maximized = states & Qt::WindowMaximized;
    // While maximised the geometry is the filled screen's, so the last unmaximised area stays;
    // with none seen yet nothing is written.
    if (!maximized) normal_ = areaOf(window_->geometry());
    if (!normal_) return;
    const WindowFrame frame{*normal_, maximized};
    if (frame == saved_) return;
    saved_ = frame;
    defaults_->set(frameKey, frame.encoded());
}

}  // namespace corvane
