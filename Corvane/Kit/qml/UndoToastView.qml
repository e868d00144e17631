// The toast of the last mail action: a dark capsule at the foot of the window with the action's
// symbol, its message on one line (cut in the middle, the whole of it as tooltip), Undo when the
// action can be taken back, and a close button.
// Usage: UndoToastView { model: toastModel }   (an UndoToastModel)
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Rectangle {
    id: toast
    required property var model
    property real maximumWidth: 480
    objectName: "undoToast"
    implicitWidth: Math.min(maximumWidth, row.implicitWidth + 32)
    implicitHeight: row.implicitHeight + 16
    radius: height / 2
    color: Theme.colors.ink
    Accessible.role: Accessible.StaticText
    Accessible.name: model.text

    // Each new toast is said to assistive technology as it shows.
    property string spokenID
    function speak() {
        if (!model.shown || model.toastID === spokenID) return
        spokenID = model.toastID
        toastAnnouncer.say(model.text)
    }
    Component.onCompleted: speak()
    Connections {
        target: toast.model
        function onChanged() { toast.speak() }
    }
    Announcer {
        id: toastAnnouncer
        objectName: "toastAnnouncement"
        // After the rows and the reader the action changed, which a screen reader hears first.
        showsAfter: 1000
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 10
        KitSymbol {
            symbol: toast.model.symbol
            size: 13
            color: Theme.colors.page
            Accessible.ignored: true
        }
        Label {
            textFormat: Text.PlainText
            objectName: "toastText"
            Layout.fillWidth: true
            text: toast.model.text
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: Theme.font("body")
            color: Theme.colors.page
            ToolTip.visible: textHover.hovered && truncated
            ToolTip.delay: 600
            ToolTip.text: toast.model.text
            HoverHandler { id: textHover }
        }
        AbstractButton {
            id: undoButton
            objectName: "toastUndo"
            visible: toast.model.canUndo
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: "Undo"
            Accessible.description: "Or press Control Z"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: toast.model.undoTooltip
            implicitWidth: undoLabel.implicitWidth + 8
            implicitHeight: undoLabel.implicitHeight + 4
            contentItem: Label {
                id: undoLabel
                text: "Undo"
                horizontalAlignment: Text.AlignHCenter
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                // The accent, opaque and light enough to read on the capsule in either look.
                color: Theme.dark ? Theme.colors.accent : Qt.lighter(Theme.colors.accent, undoButton.hovered ? 1.7 : 1.45)
            }
            background: Item {}
            onClicked: toast.model.undo()
        }
        AbstractButton {
            id: closeButton
            objectName: "toastDismiss"
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: "Dismiss"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Dismiss"
            implicitWidth: 18
            implicitHeight: 18
            contentItem: Item {
                KitSymbol {
                    anchors.centerIn: parent
                    symbol: "xmark"
                    size: 9
                    color: Theme.colors.page
                    opacity: closeButton.hovered ? 0.9 : 0.6
                }
            }
            background: Item {}
            onClicked: toast.model.dismiss()
        }
    }
}
