// One command of a folder row's menu, hidden when the folder doesn't offer it.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

MenuItem {
    id: item
    required property var actions
    property var entry: null
    objectName: "folderMenuItem"
    visible: entry !== null
    height: visible ? implicitHeight : 0
    text: entry ? entry.title : ""
    palette.windowText: entry && entry.destructive ? Theme.colors.alert : Theme.colors.ink
    palette.text: entry && entry.destructive ? Theme.colors.alert : Theme.colors.ink
    palette.highlight: Theme.colors.accent
    palette.highlightedText: "white"
    // Folder names come from the server: plain text.
    contentItem: Text {
        leftPadding: item.checkable && item.indicator ? item.indicator.width + item.spacing : 0
        text: item.text
        textFormat: Text.PlainText
        font: item.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: item.highlighted ? "white" : item.entry && item.entry.destructive ? Theme.colors.alert : Theme.colors.ink
    }
    onTriggered: if (entry) actions.act(entry.action)
}
