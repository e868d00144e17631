import QtQuick
import QtQuick.Controls
import Corvane.Kit

// A row's one-time code as a small capsule button: the code as it reads best, copied on a click
// exactly as found. The row builds it only for a subject and preview that hold a code.
AbstractButton {
    id: chip
    required property string code
    required property string groupedCode
    property bool selectedRow: false
    readonly property color ink: selectedRow ? "white" : Theme.colors.accent

    objectName: "codeChip"
    leftPadding: 6
    rightPadding: 6
    topPadding: 1.5
    bottomPadding: 1.5
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.name: "Copy code"
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: "Copy code " + code

    contentItem: Row {
        spacing: 4
        KitSymbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "doc.on.doc"
            size: 10
            color: chip.ink
        }
        Text {
            objectName: "codeChipText"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.groupedCode
            textFormat: Text.PlainText
            font: Theme.tokenFont("countSmall")
            color: chip.ink
        }
    }
    background: Rectangle {
        radius: height / 2
        color: chip.selectedRow ? Qt.rgba(1, 1, 1, 0.18) : Theme.colors.accentWash
    }
}
