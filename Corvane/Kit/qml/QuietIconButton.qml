// The quiet icon body (QuietIconBody) is this button's face.
// A borderless icon button: `symbol` in `tint` on a `size` × `size` square that shows a faint ink
// square on hover, a darker one while pressed, and fades to 0.4 when disabled.
// Usage: QuietIconButton { symbol: "xmark"; size: 20; tint: Theme.colors.inkSoft; onClicked: close() }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

AbstractButton {
    id: control
    property string symbol
    property real size: 22
    property color tint: Theme.colors.inkSoft
    property string tooltip

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true
    // A Tab stop; a click leaves the keys where they were (the list keeps its single keys).
    focusPolicy: Qt.TabFocus
    opacity: Blocks.quietOpacity(enabled)
    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.delay: 600
    ToolTip.text: tooltip
    Accessible.role: Accessible.Button
    // One element to a screen reader, and it says when it can't act (Qt Quick's own says every
    // button is enabled).
    AccessibleElement.actions: []

    contentItem: Item {
        KitSymbol {
            anchors.centerIn: parent
            symbol: control.symbol
            size: 13
            color: control.tint
        }
    }
    background: Rectangle {
        objectName: "quietFace"
        radius: 6
        color: Theme.colors.ink
        opacity: Blocks.quietFillOpacity(control.pressed, control.hovered && control.enabled)
    }
}
