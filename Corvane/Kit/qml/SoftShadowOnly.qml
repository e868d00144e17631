// The two-layer shadow of a rounded shape without the shape: the tight contact layer, then the
// wide ambient one around it, with the shape's own area cut away so that a translucent surface
// laid on top stays clean. `shadow` is a map from SoftGlass.shadow(). Windows drawn in software
// draw no glows (shaders): there the same layers are painted on the CPU.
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

    Loader {
        x: -root.reach
        y: -root.reach
        width: root.width + 2 * root.reach
        height: root.height + 2 * root.reach
        sourceComponent: SoftGlass.drawnInSoftware ? painted : glow
    }
    Component {
        id: painted
        PaintedSoftShadow {
            shadow: root.shadow
            shapeRadius: root.radius
            reach: root.reach
            cutOut: root.cutOut
            Accessible.ignored: true
        }
    }
    Component {
        id: glow
        Item {
            Item {
                id: layers
                anchors.fill: parent
                visible: !root.cutOut
                SoftShadowLayer {
                    shade: root.shadow.contact
                    shapeRadius: root.radius
                    reach: root.reach
                    shapeWidth: root.width
                    shapeHeight: root.height
                }
                SoftShadowLayer {
                    shade: root.shadow.ambient
                    shapeRadius: root.radius
                    reach: root.reach
                    shapeWidth: root.width
                    shapeHeight: root.height
                }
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
    }
}
