// Each action object is one HoverAction.
// The quick-action icons shown on a hovered row, in list order. Each action is
// ({ title, symbol, shortcut, tint, perform }); on a selected row every icon is white.
// Usage: HoverActionStrip { selectedRow: row.selected; visible: row.hovered
//     actions: [{ title: "Archive", symbol: "archivebox", shortcut: "E", perform: () => archive() },
//               { title: "Delete", symbol: "trash", tint: Theme.colors.alert, perform: () => trash() }] }
import QtQuick
import Corvane.Kit

Row {
    id: strip
    property var actions: []
    property bool selectedRow: false

    spacing: 4
    Accessible.ignored: true

    Repeater {
        model: strip.actions
        QuietIconButton {
            required property var modelData
            objectName: "hoverAction"
            readonly property bool hasTint: modelData.tint !== undefined && modelData.tint !== null
            readonly property string paint: Blocks.hoverActionColor(strip.selectedRow, hasTint)
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            symbol: modelData.symbol
            size: 22
            tint: paint === "white" ? "white" : paint === "tint" ? modelData.tint : Theme.colors.inkSoft
            tooltip: Blocks.tooltip(modelData.title, modelData.shortcut !== undefined ? modelData.shortcut : "")
            onClicked: if (typeof modelData.perform === "function") modelData.perform()
        }
    }
}
