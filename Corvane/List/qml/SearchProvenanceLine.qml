import QtQuick
import Corvane.Kit

// The last line of a row found only by the server search: where it was found ("Found on server ·
// Work · 2023"). One accessible element read as its text.
Row {
    id: line
    required property string text
    property bool onSelectedRow: false
    // On the selected row the row's soft ink (white on the emphasised band), else the faint one.
    property color softInk: Theme.colors.inkSoft
    readonly property color ink: onSelectedRow ? softInk : Theme.colors.inkFaint

    objectName: "searchProvenance"
    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    KitSymbol {
        anchors.verticalCenter: parent.verticalCenter
        symbol: "network"
        size: 10
        color: line.ink
        Accessible.ignored: true
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: line.text
        textFormat: Text.PlainText
        font: Theme.tokenFont("note")
        color: line.ink
        elide: Text.ElideRight
        width: Math.min(implicitWidth, Math.max(0, line.width - x))
        Accessible.ignored: true
    }
}
