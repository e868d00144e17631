// One expanded message of a conversation: the reader's message header (a click on the sender
// collapses it), then its body: the formatted page for the few messages allowed one, else its
// plain text with "Show Formatted", or the plain body of a plain-text message; then its
// attachments' names.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Reading

Column {
    id: expandedMessage
    required property var row          // the row's model data
    required property var reader
    signal collapse(bool allHeld)
    signal makeLive()

    spacing: 8
    topPadding: 12
    bottomPadding: 14

    // The reader's message header over this message: a click on the sender collapses it.
    MessageHeaderView {
        width: parent.width
        reader: expandedMessage.reader
        messageID: expandedMessage.row.messageId
        collapsible: true
        onCollapse: (allHeld) => expandedMessage.collapse(allHeld)
    }

    // Body.
    Label {
        textFormat: Text.PlainText
        visible: expandedMessage.row.body === "error"
        width: parent.width
        leftPadding: 48
        text: visible ? expandedMessage.row.bodyText : ""
        wrapMode: Text.Wrap
        color: Theme.colors.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
    BusyIndicator {
        visible: expandedMessage.row.body === "loading"
        running: visible
        width: parent.width
        height: 60
    }
    Loader {
        active: expandedMessage.row.body === "formatted"
        visible: active
        width: parent.width
        Component.onCompleted: setSource("ThreadMessagePage.qml", { message: expandedMessage })
    }
    Column {
        visible: expandedMessage.row.body === "stripped" || expandedMessage.row.body === "plain"
        width: parent.width
        leftPadding: 48
        spacing: 8
        ReadOnlyText {
            objectName: "threadMessageText"
            width: parent.width - parent.leftPadding
            text: parent.visible ? expandedMessage.row.bodyText : ""
            color: Theme.colors.ink
            selectionColor: Theme.colors.selection
            TypeStyle.token: "reading"
            TypeStyle.scale: mailCommands.readerScale
        }
        InkButton {
            objectName: "showFormattedButton"
            visible: expandedMessage.row.body === "stripped"
            text: "Show Formatted"
            onClicked: expandedMessage.makeLive()
            ToolTip.visible: hovered
            ToolTip.delay: 800
            ToolTip.text: "Show this message with its formatting (Corvane keeps 3 formatted at a time)"
        }
    }

    // Attachments.
    Flow {
        visible: expandedMessage.row.attachments.length > 0
        width: parent.width
        leftPadding: 48
        spacing: 6
        Repeater {
            model: expandedMessage.row.attachments
            PaperChip {
                required property string modelData
                text: modelData
                symbol: "paperclip"
                tint: Theme.colors.inkSoft
            }
        }
    }
}
