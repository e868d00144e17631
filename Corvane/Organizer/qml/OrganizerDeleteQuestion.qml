// The question before an organiser entry is deleted: its title and message, the destructive
// button and Cancel, which only closes the question.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

KitSheet {
    id: question
    property string message
    property string deleteTitle
    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 340
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: Theme.alpha("black", Theme.dark ? 0.25 : 0.08) }
    background: Rectangle {
        color: Theme.colors.card
        radius: 12
        border.color: Theme.flat.hairlineBorder
        KitShadow { anchors.fill: parent; radius: 12; z: -1 }
    }
    contentItem: ColumnLayout {
        spacing: 10
        Label {
            textFormat: Text.PlainText
            objectName: "deleteQuestionTitle"
            Layout.fillWidth: true
            text: question.title
            wrapMode: Text.Wrap
            font: Theme.font("headline")
            color: Theme.colors.ink
        }
        Label {
            textFormat: Text.PlainText
            objectName: "deleteQuestionMessage"
            Layout.fillWidth: true
            text: question.message
            wrapMode: Text.Wrap
            font: Theme.font("body")
            color: Theme.colors.inkSoft
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8
            Item { Layout.fillWidth: true }
            TandrelButton {
                objectName: "deleteQuestionCancel"
                kind: "quiet"
                text: "Cancel"
                onClicked: question.close()
            }
            TandrelButton {
                objectName: "deleteQuestionConfirm"
                text: question.deleteTitle
                accent: Theme.colors.alert
                onClicked: {
                    question.close()
                    question.confirmed()
                }
            }
        }
    }
}
