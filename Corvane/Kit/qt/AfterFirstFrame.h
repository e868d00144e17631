#pragma once
// Work that a window's first frame shouldn't wait for, run once that frame is up.
#include <chrono>
#include <functional>

class QObject;
class QQuickWindow;

namespace corvane {

// Runs `work` once, on this thread, after `window` has swapped its next frame, or after `latest`
// should it paint none by then (a hidden window); at once without a window. Nothing runs once
// `context` is gone.
void afterFirstFrame(QQuickWindow* window, QObject& context, std::chrono::milliseconds latest,
                     std::function<void()> work);

// The first shown window: at start, once the event loop runs, the one about to paint its first
// frame. Null when none is shown.
QQuickWindow* windowAboutToPaint();

}  // namespace corvane
