#pragma once
// Gives the engine's shared tooltip the kit's look (KitToolTipLook.qml).
class QQmlEngine;

namespace corvane {

struct KitToolTipLook {
    // Once the event loop runs and the window being shown has painted its first frame, so a start
    // doesn't wait for it: a tooltip shows only after a hover's delay anyway. The look lives as
    // long as the engine.
    static void installLater(QQmlEngine& engine);
};

}  // namespace corvane
