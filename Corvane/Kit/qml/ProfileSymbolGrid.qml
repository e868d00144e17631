// The profile editor's symbol cells, 10 to a row: the monogram first (no symbol), then each
// symbol offered. The chosen cell is drawn in the profile's colour. From the keyboard the cells are
// one group of radio buttons named "Profile symbol", each named by its symbol's title: Tab stops
// once, on the chosen cell; the arrows move the focus from cell to cell (Up and Down by a row);
// Space or Return chooses the focused one.
// Usage: ProfileSymbolGrid { symbols: editor.symbolChoices; symbol: editor.symbol
//                            monogram: editor.monogram; tint: profileColour
//                            titleOf: (name) => editor.symbolTitle(name)
//                            onChosen: (name) => editor.symbol = name }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Grid {
    id: grid
    property var symbols: []
    // The chosen symbol's name; empty for the monogram.
    property string symbol: ""
    property string monogram: ""
    property color tint: Theme.colors.accent
    property var titleOf: (name) => name
    signal chosen(string name)
    readonly property var cells: [""].concat(symbols)

    columns: 10
    columnSpacing: 4
    rowSpacing: 4
    Accessible.role: Accessible.Grouping
    Accessible.name: "Profile symbol"

    function focusCell(index) {
        if (index < 0 || index >= cells.length) return
        const cell = repeater.itemAt(index)
        if (cell) cell.forceActiveFocus(Qt.TabFocusReason)
    }

    Repeater {
        id: repeater
        model: grid.cells
        RadioButton {
            id: cell
            objectName: "profileSymbolCell"
            required property string modelData
            required property int index
            readonly property bool current: grid.symbol === modelData
            readonly property color glyphColor: current ? grid.tint : Theme.colors.inkSoft
            width: 22
            height: 22
            padding: 0
            hoverEnabled: true
            checked: current
            focusPolicy: current ? Qt.StrongFocus : Qt.ClickFocus
            onClicked: grid.chosen(modelData)
            Keys.onLeftPressed: grid.focusCell(index - 1)
            Keys.onRightPressed: grid.focusCell(index + 1)
            Keys.onUpPressed: grid.focusCell(index - grid.columns)
            Keys.onDownPressed: grid.focusCell(index + grid.columns)
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: modelData.length > 0 ? grid.titleOf(modelData) : "Monogram"
            Accessible.name: modelData.length > 0 ? grid.titleOf(modelData) : "Monogram " + grid.monogram
            indicator: null
            background: Rectangle {
                radius: 6
                color: cell.current ? Theme.alpha(grid.tint, 0.12) : "transparent"
                border.width: cell.current ? 0.75 : 0
                border.color: grid.tint
                antialiasing: true
            }
            contentItem: Item {
                SidebarSymbol {
                    anchors.centerIn: parent
                    visible: cell.modelData.length > 0
                    symbol: cell.modelData
                    size: 14
                    color: cell.glyphColor
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    visible: cell.modelData.length === 0
                    text: grid.monogram
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: cell.glyphColor
                    Accessible.ignored: true
                }
            }
        }
    }
}
