// One layer of the kit's drop shadow: a few widening translucent rounded rectangles that add up to
// the layer's opacity at its core. A file of its own (not an inline component of the shadow), so
// the shadow's compiled form is reused from the disk cache on the next start.
import QtQuick

Item {
    id: layer
    property real radius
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
            radius: layer.radius + spread
            color: Qt.rgba(0, 0, 0, layer.stepOpacity)
        }
    }
}
