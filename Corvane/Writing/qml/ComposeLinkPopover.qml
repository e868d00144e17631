// The link popover over a rich compose body: an address field, the note when the address was
// refused, and Remove Link, Cancel and Add Link (Update for a link at the caret).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Popup {
    id: popover
    required property var link
    // Typing goes on in the body after the popover closes.
    signal finished()
    objectName: "linkPopover"
    padding: 12
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: { if (popover.link.shown) popover.link.close(); popover.finished() }
    Connections {
        target: popover.link
        function onChanged() {
            if (popover.link.shown && !popover.visible) popover.open()
            else if (!popover.link.shown && popover.visible) popover.close()
        }
    }
    onOpened: Qt.callLater(() => addressField.forceActiveFocus())
    background: Rectangle {
        color: Theme.flat.surface
        radius: 10
        border.color: Theme.flat.hairlineBorder
    }

    contentItem: ColumnLayout {
        spacing: 8
        TextField {
            id: addressField
            objectName: "linkField"
            Layout.preferredWidth: 280
            text: popover.link.url
            placeholderText: popover.link.prompt
            font.family: Theme.fontFamily
            font.pixelSize: 13
            Accessible.name: "Link"
            onTextEdited: popover.link.url = text
            Keys.onReturnPressed: popover.link.commit()
            Keys.onEnterPressed: popover.link.commit()
        }
        Text {
            textFormat: Text.PlainText
            objectName: "linkInvalid"
            visible: popover.link.invalid
            text: popover.link.invalidText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.colors.alert
        }
        RowLayout {
            Layout.fillWidth: true
            InkButton {
                objectName: "removeLinkButton"
                visible: popover.link.editing
                text: "Remove Link"
                onClicked: popover.link.removeLink()
            }
            Item { Layout.fillWidth: true }
            InkButton {
                objectName: "cancelLinkButton"
                text: "Cancel"
                onClicked: popover.link.close()
            }
            InkButton {
                objectName: "addLinkButton"
                text: popover.link.commitTitle
                prominent: true
                enabled: popover.link.canCommit
                opacity: enabled ? 1 : 0.5
                onClicked: popover.link.commit()
            }
        }
    }
}
