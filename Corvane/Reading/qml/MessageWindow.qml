import QtQuick
import QtQuick.Controls
import Corvane.Kit
import Corvane.Reading

// A message in a window of its own: the message the route names, kept while the main window
// moves on. A message in Junk shows as plain text with nothing loaded and no links.
ApplicationWindow {
    id: window
    objectName: "messageWindow"
    property var route: ({})
    property var store: null
    title: reader.subject.length > 0 ? reader.subject : "Message"
    width: 780; height: 820
    minimumWidth: 480; minimumHeight: 360
    color: Theme.colors.page

    ReaderModel { id: reader; route: window.route; store: window.store; dark: Theme.dark }
    ReaderView { anchors.fill: parent; reader: reader; role: "message" }
}
