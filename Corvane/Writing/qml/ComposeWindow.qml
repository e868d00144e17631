import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: window
    objectName: "composeWindow"
    property var draft: ({})
    title: "New Message"
    width: 640; height: 560
    minimumWidth: 560; minimumHeight: 420

    GridLayout {
        anchors.fill: parent
        anchors.margins: 12
        columns: 2
        Label { text: "To:" }
        TextField { objectName: "toField"; Layout.fillWidth: true; text: window.draft.to || "" }
        Label { text: "Cc:" }
        TextField { objectName: "ccField"; Layout.fillWidth: true; text: window.draft.cc || "" }
        Label { text: "Bcc:" }
        TextField { objectName: "bccField"; Layout.fillWidth: true; text: window.draft.bcc || "" }
        Label { text: "Subject:" }
        TextField { objectName: "subjectField"; Layout.fillWidth: true; text: window.draft.subject || "" }
        Label { text: "Attachments:"; visible: attachments.visible }
        Label {
            id: attachments
            objectName: "attachmentsLabel"
            visible: text.length > 0
            text: window.draft.attachments
            Layout.fillWidth: true
            elide: Text.ElideMiddle
        }
        ScrollView {
            Layout.columnSpan: 2
            Layout.fillWidth: true
            Layout.fillHeight: true
            background: Rectangle { color: palette.base; border.color: palette.mid }
            TextArea {
                objectName: "bodyField"
                text: window.draft.body || ""
                wrapMode: TextEdit.Wrap
            }
        }
    }
}
