import QtQuick
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Writing

// One row of the docked reply's recipients editor: its label and the address tokens. A file of its
// own (not an inline component of the box), so the box's compiled form is reused from the disk cache
// on the next start.
RowLayout {
    id: recipientRow
    required property var store
    property string label
    property string line
    signal edited(string text)
    Layout.fillWidth: true
    spacing: 6
    Text {
        textFormat: Text.PlainText
        text: recipientRow.label
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: Theme.colors.inkFaint
        Layout.preferredWidth: 30
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: field.implicitHeight + 8
        radius: 6
        color: Theme.flat.controlFill
        border.color: field.activeFocus ? Theme.colors.accent : Theme.flat.hairlineBorder
        RecipientTokenField {
            id: field
            objectName: "dockedReply" + recipientRow.label + "Field"
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 6 }
            line: recipientRow.line
            store: recipientRow.store
            prompt: recipientRow.label
            onTextChanged: if (text !== recipientRow.line) recipientRow.edited(text)
        }
    }
}
