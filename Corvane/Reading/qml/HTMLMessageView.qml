import QtQuick
import QtWebEngine
import Corvane.Kit

// The reader's web view (ReaderWebView): the sanitised page of a message or conversation. Loaded
// by file name only once a page is first shown, so the window's start never loads the web
// engine's types.
WebEngineView {
    id: htmlView
    required property var reader
    objectName: !loading && shownUrl === url ? "readerPageLoaded" : "readerPage"
    profile: reader.profile
    // A plain message only hides the view (kept for the next formatted one): its page stays
    // until the next page comes. The address is set only when another page is wanted: set again,
    // even to the same address, the view loads its page anew (a Binding, re-evaluated at each of
    // the reader's changes, loaded the shown page again at every open of the next message).
    readonly property url pageUrl: reader.pageUrl
    // The page last asked for.
    property string asked
    onPageUrlChanged: showPage()
    Component.onCompleted: showPage()
    function showPage() {
        const wanted = pageUrl.toString()
        if (wanted.length === 0 || wanted === asked) return
        asked = wanted
        url = pageUrl
    }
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
    onNavigationRequested: function(request) { reader.decideNavigation(request) }
    onNewWindowRequested: function(request) { reader.decideNewWindow(request) }
    onContextMenuRequested: function(request) { request.accepted = true }
    // The page has painted its current document (what tests wait for).
    property url shownUrl
    onLoadingChanged: function(info) {
        // A page asked for while another was loading can be dropped by the engine: once that one
        // is done, the wanted page is asked for again.
        if (info.status !== WebEngineView.LoadStartedStatus && asked.length > 0 && info.url.toString() !== asked) {
            url = asked
            return
        }
        if (info.status !== WebEngineView.LoadSucceededStatus) return
        shownUrl = info.url
        stale = false
        focusRest.restFocus()
    }
    PageFocusRest { id: focusRest; view: htmlView; reader: htmlView.reader }
    // The engine tells a screen reader its page shows whether the view does or not, and a page
    // hidden under way keeps the focus it last told (its tree isn't sent again until it draws): a
    // hidden view leaves the tree, so nothing the person can't see is met there, least of all
    // focused.
    Accessible.ignored: !visible
    // Hidden for a plain message, the view still holds the page shown before it: covered from
    // when it shows again until its new page has loaded, so an older message never flashes up.
    property bool stale: false
    onVisibleChanged: {
        if (!visible) stale = true
        // Back on the page it holds (the same message again): nothing to wait for. Checked once
        // the new url is in, which comes in the same pass.
        else Qt.callLater(() => { if (visible && url === shownUrl && !loading) stale = false })
    }
    Rectangle {
        objectName: "readerPageCover"
        anchors.fill: parent
        z: 1
        visible: parent.stale
        color: parent.backgroundColor
    }
}
