// One field of the moment picker's steppers: its text in a rounded box with a small up and down
// arrow beside it; the arrows, the arrow keys and the wheel step it by one.
// Usage: WhenStepper { fieldName: "Hour"; text: model.customHour; onStep: (amount) => model.step(1, amount) }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

FocusScope {
    id: stepper
    property string text
    // What it sets, said with its value ("Hour, 9"): the picker draws no label beside it.
    property string fieldName
    property int minimumWidth: 30
    signal step(int amount)

    implicitWidth: box.width + arrows.width + 2
    implicitHeight: 24
    activeFocusOnTab: true
    Keys.onUpPressed: stepper.step(1)
    Keys.onDownPressed: stepper.step(-1)
    Accessible.role: Accessible.SpinBox
    Accessible.name: fieldName.length > 0 ? fieldName + ", " + text : text

    Rectangle {
        id: box
        width: Math.max(stepper.minimumWidth, label.implicitWidth + 12)
        height: parent.height
        radius: 5
        color: Theme.colors.card
        border.width: 1
        border.color: stepper.activeFocus ? Theme.colors.accent : Theme.colors.rule
        Text {
            textFormat: Text.PlainText
            id: label
            anchors.centerIn: parent
            text: stepper.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.colors.ink
        }
        MouseArea {
            anchors.fill: parent
            onClicked: stepper.forceActiveFocus()
            onWheel: (wheel) => stepper.step(wheel.angleDelta.y > 0 ? 1 : -1)
        }
    }
    Column {
        id: arrows
        anchors.left: box.right
        anchors.leftMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        // For the pointer: from the keys, Up and Down on the field step it, as in any spin box,
        // so Tab goes from field to field.
        QuietIconButton { objectName: "stepUp"; symbol: "chevron.up"; size: 12; focusPolicy: Qt.NoFocus; Accessible.name: "Later"; onClicked: stepper.step(1) }
        QuietIconButton { objectName: "stepDown"; symbol: "chevron.down"; size: 12; focusPolicy: Qt.NoFocus; Accessible.name: "Earlier"; onClicked: stepper.step(-1) }
    }
}
