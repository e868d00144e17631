import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The message list of the selected mailbox.
Item {
    id: listPane
    required property var store
    Label {
        objectName: "listStatus"
        anchors.centerIn: parent
        text: listPane.store.listStatus
        visible: text.length > 0
    }
    ListView {
        id: messageList
        objectName: "messageList"
        anchors.fill: parent
        clip: true
        reuseItems: true
        model: listPane.store.messages
        delegate: ItemDelegate {
            required property int index
            required property string sender
            required property string subject
            required property string dateText
            required property bool unread
            required property bool selected
            width: ListView.view.width
            highlighted: selected
            onClicked: listPane.store.selectMessageRow(index)
            contentItem: ColumnLayout {
                spacing: 2
                RowLayout {
                    Label { objectName: "rowSender"; text: sender; font.bold: unread; elide: Text.ElideRight; Layout.fillWidth: true }
                    Label { objectName: "rowDate"; text: dateText; opacity: 0.7 }
                }
                Label { objectName: "rowSubject"; text: subject; elide: Text.ElideRight; Layout.fillWidth: true }
            }
        }
    }
}
