// One layer of SoftShadowOnly: a glow of the shade's blur, offset and opacity around the rounded
// shape. A file of its own (not an inline component of the shadow), so the shadow's compiled form
// is reused from the disk cache on the next start.
import QtQuick
import Qt5Compat.GraphicalEffects

RectangularGlow {
    required property var shade
    // The shape's corner radius, and how far the layers' area reaches past the shape.
    property real shapeRadius
    property real reach
    property real shapeWidth
    property real shapeHeight
    // A blur of r spreads the edge over r either side: the glow starts half a blur inside it.
    x: reach + shade.radius / 2
    y: reach + shade.y + shade.radius / 2
    width: Math.max(0, shapeWidth - shade.radius)
    height: Math.max(0, shapeHeight - shade.radius)
    glowRadius: shade.radius
    spread: 0
    cornerRadius: Math.max(0, shapeRadius - shade.radius / 2) + glowRadius
    color: Qt.rgba(0, 0, 0, shade.opacity)
    visible: shade.opacity > 0
}
