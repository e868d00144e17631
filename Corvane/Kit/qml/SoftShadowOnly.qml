// The two-layer shadow of a rounded shape without the shape: the tight contact layer, then the
// wide ambient one around it, with the shape's own area cut away so that a translucent surface
// laid on top stays clean. `shadow` is a map from SoftGlass.shadow().
import QtQuick
import Qt5Compat.GraphicalEffects
import Corvane.Kit

Item {
    id: root
    property real radius: 16
    property var shadow: SoftGlass.shadow("panel", Theme.dark)
    // Cut the shape away (under translucent fills); an opaque fill may leave it.
    property bool cutOut: true
    // How far the shadow may reach past the shape: offset plus three blurs, plus a little.
    readonly property real reach: Math.abs(shadow.ambient.y) + 3 * shadow.ambient.radius + 4

    visible: shadow.visible
    enabled: false
    Accessible.ignored: true

    component Layer: RectangularGlow {
        required property var shade
        // A blur of r spreads the edge over r either side: the glow starts half a blur inside it.
        x: root.reach + shade.radius / 2
        y: root.reach + shade.y + shade.radius / 2
        width: Math.max(0, root.width - shade.radius)
        height: Math.max(0, root.height - shade.radius)
        glowRadius: shade.radius
        spread: 0
        cornerRadius: Math.max(0, root.radius - shade.radius / 2) + glowRadius
        color: Qt.rgba(0, 0, 0, shade.opacity)
        visible: shade.opacity > 0
    }

    Item {
        id: layers
        x: -root.reach
        y: -root.reach
        width: root.width + 2 * root.reach
        height: root.height + 2 * root.reach
        visible: !root.cutOut
        Layer { shade: root.shadow.contact }
        Layer { shade: root.shadow.ambient }
    }
    Item {
        id: shapeMask
        anchors.fill: layers
        visible: false
        Rectangle {
            x: root.reach
            y: root.reach
            width: root.width
            height: root.height
            radius: root.radius
            color: "black"
            antialiasing: true
        }
    }
    OpacityMask {
        anchors.fill: layers
        visible: root.cutOut
        source: layers
        maskSource: shapeMask
        invert: true
    }
}
