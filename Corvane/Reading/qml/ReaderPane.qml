import QtQuick
import Corvane.Kit
import Corvane.Reading
import Corvane.Writing

// The Outbox's and the Screener's notes (ReaderNote) are shown here.
// The reader pane (ReaderView) beside the list: the open message or conversation, or the Outbox's
// and the Screener's notes. Plain text is shown as text; HTML mail and conversations as the
// reader's sanitised page (the web engine starts with the first). In the key window it acts on the
// reader commands that keys and the command bar post.
Rectangle {
    id: readerPane
    required property var store
    color: Theme.colors.page
    visible: readerPane.store.hasOpenMessage || showsNote
    // The Outbox's or the Screener's note stands in the pane instead of a message.
    readonly property bool showsNote: reader.note.title !== undefined
    // Escape left the docked reply.
    signal replyLeft()

    ReaderModel { id: reader; store: readerPane.store; dark: Theme.dark; themeID: Theme.publishedThemeID; windowActive: readerPane.Window.active }
    // The reader's menu commands act on the pane's page.
    Connections {
        target: readerCommands
        function onPrintRequested() { reader.print() }
        function onExportRequested() { readerView.askExportPdf() }
    }
    UnsubscribeSheet { store: readerPane.store }
    // The message and what stands under it, only while a message is open: the window decides
    // the pane's own visibility, and a message that went away (moved or deleted elsewhere) must
    // not leave its header, an empty body or a reply box behind.
    Item {
        objectName: "readerPaneMessage"
        anchors.fill: parent
        visible: readerPane.store.hasOpenMessage
        ReaderView { id: readerView; anchors { left: parent.left; right: parent.right; top: parent.top; bottom: replyIdeas.top } reader: reader }
        QuickReplyBar {
            id: replyIdeas
            store: readerPane.store
            dockedReply: dockedReply.visible ? dockedReply.model : null
            anchors { left: parent.left; right: parent.right; bottom: dockedReply.top; bottomMargin: visible && dockedReply.visible ? 8 : 0 }
        }
        DockedReplyBox {
            id: dockedReply
            store: readerPane.store
            allowed: replyIdeas.model.present
            onEscaped: readerPane.replyLeft()
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: readerPane.showsNote
        color: Theme.colors.page
        // The message beneath takes no clicks while the note covers it.
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
        EmptyStateView {
            objectName: "readerNote"
            property string text: readerPane.showsNote ? reader.note.title : ""
            anchors.fill: parent
            art: "symbol"; artSymbol: readerPane.showsNote ? reader.note.symbol : ""
            title: text
            message: readerPane.showsNote ? reader.note.text : ""
        }
    }
}
