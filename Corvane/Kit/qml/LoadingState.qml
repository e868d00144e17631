// A small spinner with one line of text, centred across the width, while something loads.
// Usage: LoadingState { width: parent.width; message: "Loading messages…" }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Item {
    id: loading
    property string message

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 16
    Accessible.role: Accessible.StaticText
    Accessible.name: message

    Row {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, loading.width)
        spacing: 8
        BusyIndicator {
            id: spinner
            anchors.verticalCenter: parent.verticalCenter
            running: loading.visible
            implicitWidth: 16
            implicitHeight: 16
            padding: 0
        }
        Text {
            textFormat: Text.PlainText
            objectName: "loadingMessage"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, loading.width - spinner.width - 8)
            text: loading.message
            font: Theme.tokenFont("note")
            color: Theme.colors.inkSoft
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
