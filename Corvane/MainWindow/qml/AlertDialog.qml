import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// A question or alert over the main window, shown while its request stands: title, message, the
// buttons its model gives (`choices`, an AlertChoices) and the closing button, which Escape also
// answers. Return presses the model's default button, when it names one; the keys start on the
// button the model names (Cancel for one that can't be undone), and Space presses the one they
// are on.
Dialog {
    id: alert
    property bool shown: false
    property string message
    property var choices: ({})
    readonly property var buttons: alert.choices.buttons || []
    readonly property int destructiveCount: alert.choices.destructiveCount || 0
    readonly property int defaultIndex: alert.choices.defaultIndex === undefined ? -1 : alert.choices.defaultIndex
    readonly property int focusIndex: alert.choices.focusIndex === undefined ? -1 : alert.choices.focusIndex
    readonly property string cancelText: alert.choices.cancelText === undefined ? "Cancel" : alert.choices.cancelText
    signal chosen(int index)
    signal cancelled()

    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(440, parent ? parent.width - 40 : 440)
    padding: 20
    topPadding: 20
    // On the next turn: the field the dialog takes the focus from may change what asked (a typed
    // recipient becomes a chip) while it still asks.
    onShownChanged: Qt.callLater(alert.follow)
    function follow() { shown ? open() : close() }
    Component.onCompleted: if (shown) open()
    onRejected: cancelled()
    // A screen reader says the question with the button the keys start on.
    onOpened: {
        const first = alert.focusIndex >= 0 ? choiceButtons.itemAt(alert.focusIndex) : closeButton
        if (first) first.forceActiveFocus()
    }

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
    // The dialog's margins on every side of the row, the closing button's too when it stands alone.
    footer: Control {
        leftPadding: 20
        rightPadding: 20
        bottomPadding: 16
        contentItem: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            TandrelButton {
                id: closeButton
                objectName: alert.objectName + "Cancel"
                visible: alert.cancelText.length > 0
                kind: "quiet"
                text: alert.cancelText
                onClicked: alert.reject()
            }
            Repeater {
                id: choiceButtons
                model: alert.buttons
                delegate: TandrelButton {
                    required property string modelData
                    required property int index
                    objectName: alert.objectName + "Button"
                    text: modelData
                    accent: index < alert.destructiveCount ? Theme.colors.alert : Theme.flat.accent
                    onClicked: alert.chosen(index)
                }
            }
        }
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: alert.visible && alert.defaultIndex >= 0
        onActivated: alert.chosen(alert.defaultIndex)
    }
}
