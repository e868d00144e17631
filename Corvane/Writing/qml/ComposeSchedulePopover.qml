// A popover of the send options button: a title over a moment picker, with one optional footer
// button (Send Now Instead, No Reminder). It opens while `shown` is true and says when it was
// closed by a click elsewhere or Escape.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Popup {
    id: popover
    required property Item anchor
    property bool shown: false
    property var picker: null
    property string title
    property string footerTitle
    signal footerClicked()
    signal dismissed()

    parent: anchor
    width: 340
    padding: 16
    modal: false
    // Above the send bar, inside the window.
    x: {
        const window = anchor.Window.window
        const left = anchor.mapToItem(null, 0, 0).x
        return window ? Math.max(8 - left, Math.min(0, window.width - 8 - left - width)) : 0
    }
    y: -height - 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onShownChanged: shown && picker ? open() : close()
    onPickerChanged: if (shown && picker && !visible) open()
    onOpened: Qt.callLater(() => { if (content.item) content.item.focusField() })
    onClosed: if (shown) dismissed()
    background: Rectangle {
        color: Theme.flat.surface
        radius: 10
        border.color: Theme.flat.hairlineBorder
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            textFormat: Text.PlainText
            objectName: "schedulePopoverTitle"
            text: popover.title
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.colors.ink
        }
        Loader {
            id: content
            Layout.fillWidth: true
            active: popover.picker !== null
            sourceComponent: WhenPicker {
                picker: popover.picker
                footer: popover.footerTitle.length > 0 ? footerButton : null
            }
        }
    }
    Component {
        id: footerButton
        InkButton {
            objectName: "scheduleFooterButton"
            text: popover.footerTitle
            onClicked: popover.footerClicked()
        }
    }
}
