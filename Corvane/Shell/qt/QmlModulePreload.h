#pragma once
// The Qt Quick modules the main window imports, loaded on a thread of their own from the very start
// of the app: the engine's type loader then finds their libraries mapped and relocated instead of
// loading them while the window waits for its types.

namespace corvane {

class QmlModulePreload {
public:
    // Starts loading; later calls do nothing. The loading ends on its own, at the latest when the
    // program exits.
    static void start();
};

}  // namespace corvane
