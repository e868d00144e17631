// An ink text button with a plus before it, that adds a row to an editor's list ("Add Condition",
// "Add Action").
// Usage: AddRowButton { text: "Add Action"; onClicked: editor.actions.addAction() }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

AbstractButton {
    id: control

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 6
    rightPadding: 6
    topPadding: 3
    bottomPadding: 3
    opacity: pressed ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Row {
        spacing: 4
        KitSymbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "plus"
            size: 11
            color: Theme.colors.accent
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Theme.colors.accent
        }
    }
    background: Rectangle {
        radius: 4
        color: "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.alpha(Theme.colors.focusRing, 0.7)
    }
}
