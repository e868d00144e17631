// A hairline along the top or bottom edge of its parent, starting `inset` points from the
// leading side. Place it as a child of the item it borders.
// Usage: Rectangle { ... HairlineEdge { edge: "bottom"; inset: 16 } }
import QtQuick
import Corvane.Kit

HairlineRule {
    property string edge: "bottom"
    property real inset: 0

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.leftMargin: inset
    anchors.top: edge === "top" ? parent.top : undefined
    anchors.bottom: edge === "bottom" ? parent.bottom : undefined
}
