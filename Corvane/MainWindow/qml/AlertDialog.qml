import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// A question or alert over the main window, shown while its request stands: title, message,
// the given buttons (the first one answers Return) and Cancel, which Escape also answers.
Dialog {
    id: alert
    property bool shown: false
    property string message
    property var buttons: []           // button titles, in order
    property bool destructive: true    // the buttons delete or move away
    // How many of the buttons, from the first, delete or move away when `destructive`.
    property int destructiveCount: buttons.length
    property string cancelText: "Cancel"
    signal chosen(int index)
    signal cancelled()

    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(440, parent ? parent.width - 40 : 440)
    padding: 20
    topPadding: 20
    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    onRejected: cancelled()

    background: Rectangle {
        radius: 10
        color: Theme.colors.card
        border.color: Theme.colors.rule
        border.width: 1
    }
    header: Label {
        objectName: alert.objectName + "Title"
        text: alert.title
        textFormat: Text.PlainText
        visible: text.length > 0
        TypeStyle.token: "sheetTitle"
        color: Theme.colors.ink
        leftPadding: 20
        rightPadding: 20
        topPadding: 20
        wrapMode: Text.Wrap
    }
    contentItem: Label {
        objectName: alert.objectName + "Message"
        text: alert.message
        // Messages quote subjects and names from mail.
        textFormat: Text.PlainText
        TypeStyle.token: "body"
        color: Theme.colors.inkSoft
        wrapMode: Text.Wrap
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true; Layout.leftMargin: 20 }
        TandrelButton {
            objectName: alert.objectName + "Cancel"
            visible: alert.cancelText.length > 0
            kind: "quiet"
            text: alert.cancelText
            Layout.bottomMargin: 16
            onClicked: alert.reject()
        }
        Repeater {
            model: alert.buttons
            delegate: TandrelButton {
                required property string modelData
                required property int index
                objectName: alert.objectName + "Button"
                text: modelData
                accent: alert.destructive && index < alert.destructiveCount ? Theme.colors.alert : Theme.flat.accent
                Layout.bottomMargin: 16
                Layout.rightMargin: index === alert.buttons.length - 1 ? 20 : 0
                onClicked: alert.chosen(index)
            }
        }
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: alert.visible && alert.buttons.length > 0
        onActivated: alert.chosen(0)
    }
}
