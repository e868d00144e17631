// The reply box under the open message: a card with the growing body editor, the attached files,
// the save status and the send, open-in-window and discard actions. Files dropped on the card are
// attached. Everything it shows comes from its DockedReplyModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Writing

Rectangle {
    id: box
    required property var store
    readonly property DockedReplyModel model: reply
    visible: reply.available
    implicitHeight: visible ? column.implicitHeight + 20 : 0
    color: Theme.flat.surface
    radius: 10
    border.color: dropArea.containsDrag ? Theme.colors.accent : Theme.flat.hairlineBorder

    DockedReplyModel { id: reply; store: box.store }

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
        spacing: 6

        ComposeBodyEditor {
            id: body
            objectName: "dockedReplyBody"
            Layout.fillWidth: true
            controller: reply.editor
            growing: true
            placeholderText: reply.placeholder
        }

        Flow {
            Layout.fillWidth: true
            spacing: 6
            visible: reply.attachmentNames.length > 0
            Repeater {
                model: reply.attachmentNames
                delegate: PaperChip {
                    required property int index
                    required property string modelData
                    text: modelData
                    symbol: "paperclip"
                    TapHandler { onTapped: reply.removeAttachment(index) }
                }
            }
        }

        Text {
            Layout.fillWidth: true
            visible: reply.error.length > 0
            text: reply.error
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.alert
        }

        RowLayout {
            Layout.fillWidth: true
            visible: reply.expanded
            spacing: 8
            Text {
                text: reply.status
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: Theme.colors.inkFaint
            }
            Item { Layout.fillWidth: true }
            InkButton { text: qsTr("Discard"); onClicked: reply.discard() }
            InkButton { text: qsTr("Open in Window"); onClicked: appWindows.openCompose(reply.handOff()) }
            InkButton { objectName: "dockedReplySend"; text: qsTr("Send"); prominent: true; enabled: reply.canSend; onClicked: reply.send(false) }
        }
    }

    DropArea {
        id: dropArea
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: (drop) => { reply.addFiles(drop.urls); drop.accept(Qt.CopyAction) }
    }
}
