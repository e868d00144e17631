// The first `limit` attachment names of a message as compact chips, then "+N" for the rest.
// Given `open`, a chip is a button that calls open(position in `names`) under the pointer; the
// keys never stop on it: the row it sits in is one element, which names the files and offers the
// preview among its actions.
// Usage: AttachmentChipRow { names: message.attachmentNames; limit: 3; selectedRow: row.selected
//                            open: index => preview(index) }
import QtQuick
import Corvane.Kit

Row {
    id: chipRow
    property var names: []
    property int limit: 3
    property bool selectedRow: false
    property var open: null
    // By the count, so a row shown for other names of as many files keeps its look.
    readonly property int nameCount: names.length
    readonly property var look: Blocks.attachmentChipRow(nameCount, limit)

    spacing: 4

    // One chip per place the limit allows, those past the names hidden: a list row that shows
    // another message's names as it scrolls keeps its chips instead of building new ones.
    Repeater {
        model: Math.max(0, chipRow.limit)
        PaperAttachmentChip {
            required property int index
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            visible: index < chipRow.look.shown
            name: index < chipRow.names.length ? chipRow.names[index] : ""
            style: "row"
            selectedRow: chipRow.selectedRow
            action: typeof chipRow.open === "function" ? () => chipRow.open(index) : null
            tabStop: false
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "attachmentMore"
        anchors.verticalCenter: parent.verticalCenter
        visible: chipRow.look.hidden > 0
        text: chipRow.look.moreText
        font: Theme.tokenFont("metaDigits")
        color: chipRow.selectedRow ? Theme.alpha("white", 0.85) : Theme.colors.inkFaint
        Accessible.role: Accessible.StaticText
        Accessible.name: chipRow.look.moreLabel
    }
}
