import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The reader beside the list: the open message.
ScrollView {
    id: readerPane
    required property var store
    visible: readerPane.store.hasOpenMessage
    ColumnLayout {
        width: parent.width
        Label { objectName: "readerSubject"; text: readerPane.store.openMessageSubject; font.pixelSize: 20; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true; Layout.margins: 12 }
        Label { objectName: "readerHeader"; text: readerPane.store.openMessageHeader; opacity: 0.8; Layout.margins: 12 }
        TextEdit {
            objectName: "readerBody"
            font.pointSize: Qt.application.font.pointSize * mailCommands.readerZoom
            text: readerPane.store.openMessageBody
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            Layout.fillWidth: true
            Layout.margins: 12
        }
    }
}
