// The two-layer shadow of a rounded shape without the shape: the tight contact layer, then the
// wide ambient one around it, with the shape's own area cut away so that a translucent surface
// laid on top stays clean. `shadow` is a map from SoftGlass.shadow(). Windows drawn in software
// draw no glows (shaders): there the same layers are painted on the CPU.
import QtQuick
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

    // Windows drawn in software paint the layers on the CPU. Elsewhere they are glows, in a file of
    // their own loaded by its name, so that windows drawn in software never load the effects'
    // module and the shader compiler it maps.
    Loader {
        x: -root.reach
        y: -root.reach
        width: root.width + 2 * root.reach
        height: root.height + 2 * root.reach
        active: SoftGlass.drawnInSoftware
        sourceComponent: PaintedSoftShadow {
            shadow: root.shadow
            shapeRadius: root.radius
            reach: root.reach
            cutOut: root.cutOut
            Accessible.ignored: true
        }
    }
    Loader {
        x: -root.reach
        y: -root.reach
        width: root.width + 2 * root.reach
        height: root.height + 2 * root.reach
        Component.onCompleted: {
            if (!SoftGlass.drawnInSoftware)
                setSource("SoftShadowGlow.qml", {
                    shadow: Qt.binding(() => root.shadow),
                    shapeRadius: Qt.binding(() => root.radius),
                    reach: Qt.binding(() => root.reach),
                    cutOut: Qt.binding(() => root.cutOut)
                })
        }
    }
}
