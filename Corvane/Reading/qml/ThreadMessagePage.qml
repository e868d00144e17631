import QtQuick
import QtWebEngine
import Corvane.Kit

// A conversation message's formatted page, sized to its content: loaded by file name only once a
// page is first shown, so a conversation of plain messages never loads the web engine's types.
WebEngineView {
    id: page
    // The expanded message the page belongs to (its row and the reader).
    required property var message
    objectName: !loading && shownUrl === url ? "threadMessagePageLoaded" : "threadMessagePage"
    // The page's own height, so the conversation scrolls and not each page.
    height: Math.max(60, contentsSize.height)
    profile: message.reader.profile
    url: message.row.pageUrl
    zoomFactor: mailCommands.readerScale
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
    onNavigationRequested: function(request) { message.reader.decideNavigation(request) }
    onNewWindowRequested: function(request) { message.reader.decideNewWindow(request) }
    onContextMenuRequested: function(request) { request.accepted = true }
    property url shownUrl
    onLoadingChanged: function(info) {
        if (info.status !== WebEngineView.LoadSucceededStatus) return
        shownUrl = info.url
        focusRest.restFocus()
    }
    PageFocusRest { id: focusRest; view: page; reader: page.message.reader }
    Accessible.name: "Message body"
}
