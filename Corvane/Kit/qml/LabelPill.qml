// One label as a capsule washed in its `tint`: an optional symbol, the text, and a remove mark
// when `remove` is given. On a selected row everything turns white. It keeps its ideal width.
// Usage: LabelPill { text: "Travel"; tint: Blocks.accountColor(3, Theme.dark); symbol: "tag"
//                    size: "regular"; remove: () => labels.remove("Travel") }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Rectangle {
    id: pill
    property string text
    property color tint: Theme.colors.accent
    property string symbol
    property string size: "regular"   // "small" or "regular"
    property bool selectedRow: false
    property var remove: null
    readonly property bool removable: typeof remove === "function"
    readonly property var look: Blocks.labelPill(text, size, removable, selectedRow)
    readonly property color foreground: selectedRow ? "white" : tint

    implicitWidth: look.leading + row.implicitWidth + look.trailing
    implicitHeight: look.height
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Theme.alpha(foreground, look.fillOpacity)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        x: pill.look.leading
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        KitSymbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.symbol.length > 0
            symbol: pill.symbol
            size: Math.round(pill.look.symbolSize)
            color: pill.foreground
        }
        Text {
            textFormat: Text.PlainText
            objectName: "labelPillText"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            font.family: Theme.fontFamily
            font.pixelSize: pill.size === "small" ? 10 : 11
            font.weight: Font.Medium
            color: pill.foreground
            maximumLineCount: 1
        }
        AbstractButton {
            objectName: "labelPillRemove"
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.removable
            width: 12
            height: 12
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            onClicked: pill.remove()
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: pill.look.removeTitle
            Accessible.ignored: true
            contentItem: Item {
                KitSymbol {
                    anchors.centerIn: parent
                    symbol: "xmark"
                    size: Math.round(pill.look.markSize)
                    color: pill.foreground
                }
            }
            background: Item {}
        }
    }
}
