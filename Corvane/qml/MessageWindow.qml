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

    ScrollView {
        anchors.fill: parent
        anchors.margins: 12
        TextArea {
            objectName: "messageText"
            readOnly: true
            wrapMode: TextEdit.Wrap
            text: window.route.text || ""
        }
    }
}
