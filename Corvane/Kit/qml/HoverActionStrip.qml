// Each action object is one HoverAction.
// The quick-action icons shown on a hovered row, in list order. Each action is
// ({ title, symbol, shortcut, tint, perform }, and optionally the button's objectName as `name`);
// on a selected row every icon is white. `buttonHovered` and `buttonGone` let the row keep its
// hover while the pointer is on a button and for a moment after a button goes.
// Usage: HoverActionStrip { selectedRow: row.selected; visible: row.hovered
//     actions: [{ title: "Archive", symbol: "archivebox", shortcut: "E", perform: () => archive() },
//               { title: "Delete", symbol: "trash", tint: Theme.colors.alert, perform: () => trash() }] }
import QtQuick
import Corvane.Kit

Row {
    id: strip
    property var actions: []
    property bool selectedRow: false
    signal buttonHovered(Item button, bool hovered)
    signal buttonGone(Item button)

    spacing: 4
    Accessible.ignored: true

    Repeater {
        model: strip.actions
        QuietIconButton {
            required property var modelData
            objectName: modelData.name !== undefined ? modelData.name : "hoverAction"
            // The row offers these as its own accessibility actions.
            Accessible.ignored: true
            readonly property bool hasTint: modelData.tint !== undefined && modelData.tint !== null
            readonly property string paint: Blocks.hoverActionColor(strip.selectedRow, hasTint)
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            symbol: modelData.symbol
            size: 22
            tint: paint === "white" ? "white" : paint === "tint" ? modelData.tint : Theme.colors.inkSoft
            tooltip: Blocks.tooltip(modelData.title, modelData.shortcut !== undefined ? modelData.shortcut : "")
            onClicked: if (typeof modelData.perform === "function") modelData.perform()
            onHoveredChanged: strip.buttonHovered(this, hovered)
            Component.onDestruction: strip.buttonGone(this)
        }
    }
}
