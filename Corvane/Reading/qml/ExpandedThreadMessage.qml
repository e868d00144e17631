// One expanded message of a conversation: the reader's message header (a click on the sender
// collapses it), then its body: the formatted page for the few messages allowed one, else its
// plain text with "Show Formatted", or the plain body of a plain-text message; then its
// attachments' names.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtWebEngine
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
        sourceComponent: WebEngineView {
            id: page
            objectName: !loading && shownUrl === url ? "threadMessagePageLoaded" : "threadMessagePage"
            // The page's own height, so the conversation scrolls and not each page.
            height: Math.max(60, contentsSize.height)
            profile: expandedMessage.reader.profile
            url: expandedMessage.row.pageUrl
            zoomFactor: Math.max(0.75, Math.min(2.0, mailCommands.readerZoom))
            backgroundColor: Theme.colors.page
            settings.javascriptEnabled: false
            settings.javascriptCanOpenWindows: false
            settings.javascriptCanAccessClipboard: false
            settings.pluginsEnabled: false
            settings.localContentCanAccessFileUrls: false
            settings.localContentCanAccessRemoteUrls: false
            settings.localStorageEnabled: false
            settings.hyperlinkAuditingEnabled: false
            settings.dnsPrefetchEnabled: false
            settings.autoLoadIconsForPage: false
            settings.errorPageEnabled: false
            settings.webGLEnabled: false
            settings.pdfViewerEnabled: false
            settings.focusOnNavigationEnabled: false
            settings.showScrollBars: false
            onNavigationRequested: function(request) { expandedMessage.reader.decideNavigation(request) }
            onNewWindowRequested: function(request) { expandedMessage.reader.decideNewWindow(request) }
            onContextMenuRequested: function(request) { request.accepted = true }
            property url shownUrl
            onLoadingChanged: function(info) { if (info.status === WebEngineView.LoadSucceededStatus) shownUrl = info.url }
            Accessible.name: "Message body"
        }
    }
    Column {
        visible: expandedMessage.row.body === "stripped" || expandedMessage.row.body === "plain"
        width: parent.width
        leftPadding: 48
        spacing: 8
        TextEdit {
            objectName: "threadMessageText"
            width: parent.width - parent.leftPadding
            text: parent.visible ? expandedMessage.row.bodyText : ""
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: Theme.colors.ink
            selectionColor: Theme.colors.selection
            font.family: Theme.fontFamily
            font.pointSize: Qt.application.font.pointSize * mailCommands.readerZoom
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
