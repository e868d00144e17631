// The flat style's two-layer drop shadow under a rounded face: a wide ambient one (blur 32, down
// 12) and a tight contact shadow (blur 2, down 1). Qt 6.4 has no blur effect, so each layer is a
// few widening translucent rounded rectangles that add up to the layer's opacity at its core.
import QtQuick
import Corvane.Kit

Item {
    id: shadow
    property real radius: 9
    property bool active: true

    component Layer: Item {
        id: layer
        property real blur
        property real offsetY
        property real strength
        readonly property int steps: 5
        // Each step's opacity, so that all steps together reach `strength`.
        readonly property real stepOpacity: 1 - Math.pow(1 - strength, 1 / steps)
        anchors.fill: parent
        Repeater {
            model: layer.strength > 0 ? layer.steps : 0
            delegate: Rectangle {
                required property int index
                readonly property real spread: layer.blur * 0.5 * (index + 1) / layer.steps
                x: -spread
                y: layer.offsetY - spread
                width: layer.width + 2 * spread
                height: layer.height + 2 * spread
                radius: shadow.radius + spread
                color: Qt.rgba(0, 0, 0, layer.stepOpacity)
            }
        }
    }

    Layer { blur: 32; offsetY: 12; strength: shadow.active ? Theme.flat.ambientShadow.a : 0 }
    Layer { blur: 2; offsetY: 1; strength: shadow.active ? Theme.flat.contactShadow.a : 0 }
}
