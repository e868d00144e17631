// The drafts brought back after a crash that did not get a window of their own: one row each,
// opened with a click or from the keyboard.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ThemedWindow {
    id: window
    objectName: "restoredDraftsWindow"
    required property var reopener
    title: "Restored Drafts"
    width: 380; height: 320
    minimumWidth: 300; minimumHeight: 200
    color: Theme.colors.page

    closeKeys: [StandardKey.Close]

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8
        Text {
            text: "These drafts were kept when Corvane last closed unexpectedly."
            wrapMode: Text.Wrap
            font: Theme.font("callout")
            color: Theme.colors.inkSoft
            Layout.fillWidth: true
        }
        ListView {
            clip: true
            model: window.reopener.listed
            Layout.fillWidth: true
            Layout.fillHeight: true
            delegate: ItemDelegate {
                required property string modelData
                required property int index
                objectName: "restoredDraft"
                width: ListView.view.width
                // A Tab stop that Space or Return opens: the window has nothing else to take the keys.
                focusPolicy: Qt.TabFocus
                text: modelData
                font: Theme.font("body")
                onClicked: window.reopener.openListed(index)
            }
        }
    }
}
