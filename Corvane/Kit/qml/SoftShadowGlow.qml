// SoftShadowOnly's layers where windows are drawn on the GPU: the contact and ambient glows around
// the rounded shape, with the shape's own area cut away unless `cutOut` is off. The item reaches
// `reach` past the shape on every side.
import QtQuick
import Qt5Compat.GraphicalEffects

Item {
    id: glow
    property var shadow
    property real shapeRadius
    property real reach
    property bool cutOut: true
    readonly property real shapeWidth: width - 2 * reach
    readonly property real shapeHeight: height - 2 * reach

    Item {
        id: layers
        anchors.fill: parent
        visible: !glow.cutOut
        SoftShadowLayer {
            shade: glow.shadow.contact
            shapeRadius: glow.shapeRadius
            reach: glow.reach
            shapeWidth: glow.shapeWidth
            shapeHeight: glow.shapeHeight
        }
        SoftShadowLayer {
            shade: glow.shadow.ambient
            shapeRadius: glow.shapeRadius
            reach: glow.reach
            shapeWidth: glow.shapeWidth
            shapeHeight: glow.shapeHeight
        }
    }
    Item {
        id: shapeMask
        anchors.fill: layers
        visible: false
        Rectangle {
            x: glow.reach
            y: glow.reach
            width: glow.shapeWidth
            height: glow.shapeHeight
            radius: glow.shapeRadius
            color: "black"
            antialiasing: true
        }
    }
    OpacityMask {
        anchors.fill: layers
        visible: glow.cutOut
        source: layers
        maskSource: shapeMask
        invert: true
    }
}
