// The confirmation before leaving a mailing list: what exactly goes out, the offer to block the
// sender too, and nothing at all until "Unsubscribe" (or its kind) is pressed.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Reading

KitSheet {
    id: sheet
    objectName: "unsubscribeSheet"
    required property var store
    UnsubscribeSheetModel { id: model; store: sheet.store }
    title: model.title
    visible: model.shown
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: 440
    padding: 24
    closePolicy: Popup.CloseOnEscape
    focus: true
    onClosed: if (model.shown) model.cancel()
    onOpened: alsoBlock.checked = false
    background: Rectangle { color: Theme.colors.card; radius: 12; border.color: Theme.flat.hairlineBorder }

    // A popup is no item, so it takes no keys itself: its content holds the focus and Return.
    ColumnLayout {
        anchors.fill: parent
        spacing: 16
        focus: true
        Keys.onReturnPressed: model.confirm(alsoBlock.checked)
        Keys.onEnterPressed: model.confirm(alsoBlock.checked)
        Label {
            textFormat: Text.PlainText
            objectName: "unsubscribeTitle"
            Layout.fillWidth: true
            text: model.title
            wrapMode: Text.Wrap
            color: Theme.colors.ink
            font.family: Theme.fontFamily; font.pixelSize: 17; font.weight: Font.DemiBold
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: model.explanation
            wrapMode: Text.Wrap
            color: Theme.colors.ink
            font.family: Theme.fontFamily; font.pixelSize: 12
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                textFormat: Text.PlainText
                Layout.preferredWidth: 60
                Layout.alignment: Qt.AlignTop
                text: model.detailLabel.toUpperCase()
                color: Theme.colors.inkFaint
                font.family: Theme.fontFamily; font.pixelSize: 10; font.weight: Font.DemiBold
            }
            TextEdit {
                objectName: "unsubscribeDetail"
                Layout.fillWidth: true
                text: model.detailValue
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: Theme.colors.inkSoft
                font.family: Theme.monoFamily; font.pixelSize: 11
            }
        }
        CheckBox {
            id: alsoBlock
            objectName: "unsubscribeAlsoBlock"
            text: "Also move their mail to Blocked"
            font.family: Theme.fontFamily
        }
        Label {
            Layout.fillWidth: true
            text: "Nothing happens until you confirm. Corvane never loads unsubscribe links on its own."
            wrapMode: Text.Wrap
            color: Theme.colors.inkFaint
            font.family: Theme.fontFamily; font.pixelSize: 10
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            TandrelButton { objectName: "unsubscribeCancel"; kind: "quiet"; text: "Cancel"; onClicked: model.cancel() }
            TandrelButton {
                objectName: "unsubscribeConfirm"
                text: model.confirmTitle
                onClicked: model.confirm(alsoBlock.checked)
            }
        }
    }
}
