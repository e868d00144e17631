import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: window
    objectName: "messageWindow"
    property var route: ({})
    title: "Message"
    width: 780; height: 820
    minimumWidth: 480; minimumHeight: 360

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        Label { objectName: "messageSubject"; text: window.route.subject || ""; font.pixelSize: 20; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            TextArea {
                objectName: "messageText"
                readOnly: true
                wrapMode: TextEdit.Wrap
                text: window.route.text || ""
            }
        }
    }
}
