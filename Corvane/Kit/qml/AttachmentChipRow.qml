// The first `limit` attachment names of a message as compact chips, then "+N" for the rest.
// Given `open`, a chip is a button that calls open(position in `names`).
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
    readonly property var look: Blocks.attachmentChipRow(names.length, limit)

    spacing: 4

    Repeater {
        model: chipRow.look.shown
        PaperAttachmentChip {
            required property int index
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            name: chipRow.names[index]
            style: "row"
            selectedRow: chipRow.selectedRow
            action: typeof chipRow.open === "function" ? () => chipRow.open(index) : null
        }
    }
    Text {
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
