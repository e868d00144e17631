import QtQuick
import Corvane.Kit
import Corvane.Reading

// The reader beside the list: the open message or conversation. Plain text is shown as text; HTML
// mail and conversations as the reader's sanitised page (the web engine starts with the first).
Rectangle {
    id: readerPane
    required property var store
    color: Theme.colors.page
    visible: readerPane.store.hasOpenMessage

    ReaderModel { id: reader; store: readerPane.store; dark: Theme.dark }
    ReaderView { anchors.fill: parent; reader: reader }
}
