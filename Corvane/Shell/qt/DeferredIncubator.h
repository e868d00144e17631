#pragma once
// The engine's incubation controller: objects a view asks for asynchronously (a Loader with
// `asynchronous: true`) are built in short slices of the event loop once the main window has shown
// its first frame, so that frame never waits for them. Without a controller the engine would build
// them at once, inside the window's own build.
#include <chrono>

#include <QObject>
#include <QPointer>
#include <QQmlIncubator>

class QQuickWindow;

namespace corvane {

class DeferredIncubator : public QObject, public QQmlIncubationController {
    Q_OBJECT
public:
    // `slice` bounds each turn's work, so input and frames keep flowing between turns.
    explicit DeferredIncubator(std::chrono::milliseconds slice = std::chrono::milliseconds(6),
                               QObject* parent = nullptr);

    // Incubation starts after `window` has swapped its first frame, or after `latest` when it
    // shows none by then (a hidden window).
    void startAfterFirstFrame(QQuickWindow* window,
                              std::chrono::milliseconds latest = std::chrono::seconds(1));
    // Incubation runs from now on.
    void start();
    bool started() const { return started_; }

protected:
    void incubatingObjectCountChanged(int count) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void schedule();

    std::chrono::milliseconds slice_;
    bool started_ = false;
    int timer_ = 0;
};

}  // namespace corvane
