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

}  // namespace

MainWindowFrame::MainWindowFrame(QQuickWindow& window, std::shared_ptr<DefaultsDomain> defaults, QObject* parent)
    : QObject(parent), window_(&window), defaults_(std::move(defaults)),
      saved_(WindowFrame::decoded(defaults_->texts(frameKey))) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &MainWindowFrame::save);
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
    std::vector<WindowFrame::Area> screens;
    if (auto* primary = QGuiApplication::primaryScreen()) screens.push_back(areaOf(primary->availableGeometry()));
    for (auto* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) screens.push_back(areaOf(screen->availableGeometry()));
    const auto minimum = window_->minimumSize();
    const auto frame = saved_->fitted(screens, {0, 0, minimum.width(), minimum.height()});
    normal_ = frame.area;
    window_->setGeometry(frame.area.x, frame.area.y, frame.area.width, frame.area.height);
    startsMaximized_ = frame.maximized;
}

void MainWindowFrame::noteChange() { settle_.start(); }

void MainWindowFrame::save() {
    settle_.stop();
    if (!window_) return;
    const auto states = window_->windowStates();
    // A minimised or full-screen window says nothing of the frame to come back to.
    if (states & (Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    const bool maximized = states & Qt::WindowMaximized;
    if (!maximized) normal_ = areaOf(window_->geometry());
    if (!normal_) return;
    const WindowFrame frame{*normal_, maximized};
    if (frame == saved_) return;
    saved_ = frame;
    defaults_->set(frameKey, frame.encoded());
}

}  // namespace corvane
