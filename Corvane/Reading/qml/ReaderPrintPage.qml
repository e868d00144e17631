import QtQuick
import QtWebEngine

// With ReaderPrinter, the message printer (MessagePrinter): print or export to PDF.
// The print page nobody sees: it loads the print document and writes it as a PDF.
WebEngineView {
    required property var reader
    profile: reader.profile
    url: reader.printUrl
    // The engine tells its page as showing whether the view shows or not: a page nobody sees stays
    // out of a screen reader's tree.
    Accessible.ignored: true
    settings.javascriptEnabled: false
    settings.javascriptCanOpenWindows: false
    settings.pluginsEnabled: false
    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.autoLoadIconsForPage: false
    onNavigationRequested: function(request) { reader.decideNavigation(request) }
    onLoadingChanged: function(info) {
        if (info.status === WebEngineView.LoadSucceededStatus) printToPdf(reader.pdfPath)
        else if (info.status === WebEngineView.LoadFailedStatus) reader.pdfFinished(reader.pdfPath, false)
    }
    onPdfPrintingFinished: function(filePath, success) { reader.pdfFinished(filePath, success) }
}
