// Hover is the row's own hovered state (what HoverTracking writes).
// The background of a list row: the selection colour (the desktop's when `emphasized`), a faint
// ink wash while hovered, or nothing. Put it first inside the row, filling it.
// Usage: RowHighlight { anchors.fill: parent; isSelected: row.selected; isHovering: hover.hovered
//                       emphasized: list.activeFocus; cornerRadius: 6 }
import QtQuick
import Corvane.Kit

Rectangle {
    id: highlight
    property bool isSelected: false
    property bool isHovering: false
    property bool emphasized: false
    property real cornerRadius: 6
    readonly property var look: Blocks.rowHighlight(isSelected, isHovering, emphasized)

    radius: cornerRadius
    // The look's opacity on top of the colour's own (the selection colour is already translucent).
    readonly property color base: look.color.length > 0 ? Theme.colors[look.color] : "transparent"
    color: Qt.rgba(base.r, base.g, base.b, base.a * look.opacity)
    antialiasing: true
}
