// A small capsule chip: an optional symbol and one line of text in `tint`; solid with white text
// when `filled`, else a faint wash of the tint with a light outline; with no text, the symbol alone.
// It keeps its ideal size.
// Usage: PaperChip { text: "VIP"; symbol: "star"; tint: Theme.colors.accent; filled: false }
import QtQuick
import Corvane.Kit

Rectangle {
    id: chip
    property string text
    property string symbol
    property color tint: Theme.colors.accent
    property bool filled: false
    readonly property color foreground: filled ? "white" : tint

    implicitWidth: row.implicitWidth + 16
    // As high with the symbol alone as with text.
    implicitHeight: Math.max(row.implicitHeight, label.implicitHeight) + 6
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: filled ? tint : Theme.alpha(tint, 0.1)
    border.width: filled ? 0 : 1
    border.color: Theme.alpha(tint, 0.25)
    antialiasing: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        KitSymbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.symbol.length > 0
            symbol: chip.symbol
            size: 11
            color: chip.foreground
        }
        Text {
            textFormat: Text.PlainText
            id: label
            objectName: "paperChipText"
            anchors.verticalCenter: parent.verticalCenter
            // Without text the symbol sits alone in the middle.
            visible: chip.text.length > 0
            text: chip.text
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Medium
            color: chip.foreground
            maximumLineCount: 1
        }
    }
}
