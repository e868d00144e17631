import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The sidebar: inboxes, accounts and their mailboxes.
ListView {
    id: sidebar
    required property var store
    objectName: "sidebar"
    clip: true
    model: sidebar.store.mailboxes
    delegate: ItemDelegate {
        required property int index
        required property string title
        required property int depth
        required property string kind
        required property bool selected
        required property string unreadText
        required property bool dimmed
        width: ListView.view.width
        highlighted: selected
        enabled: !dimmed
        leftPadding: 12 + depth * 14
        onClicked: sidebar.store.selectMailboxRow(index)
        contentItem: RowLayout {
            Label {
                objectName: kind === "account" ? "accountHeading" : "mailboxTitle"
                text: title
                font.bold: kind !== "mailbox"
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label { objectName: "mailboxUnread"; text: unreadText; visible: text.length > 0 }
        }
    }
}
