// The pills beside the subject are its pill row (ReaderPillRow).
// The head of the reader: the subject with the status pills beside it, and the meta line with
// the reader's chips at its end. Everything shown comes from the ReaderModel. The rows are placed
// rather than laid out: a row layout holding the wrapping subject kept the height the subject had
// at a narrower width (three lines over a one-line subject), pushing the meta line under the
// message header.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Column {
    id: block
    required property var reader
    property string role: "reader"
    property real zoom: 1.0
    default property alias chips: chipRow.data
    spacing: 4

    Item {
        width: parent.width
        implicitHeight: Math.max(subject.implicitHeight, pills.visible ? pills.y + pills.height : 0)
        Label {
            id: subject
            textFormat: Text.PlainText
            objectName: block.role + "Subject"
            anchors { left: parent.left; right: pills.visible ? pills.left : parent.right; rightMargin: pills.visible ? 10 : 0 }
            text: block.reader.titleSubject
            color: Theme.colors.ink
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(20 * block.zoom)
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            ToolTip.visible: subjectHover.hovered && truncated
            ToolTip.text: text
            HoverHandler { id: subjectHover }
        }
        Row {
            id: pills
            objectName: "readerPills"
            visible: block.reader.pills.length > 0
            anchors.right: parent.right
            y: 4
            spacing: 4
            Repeater {
                model: block.reader.pills
                delegate: LabelPill {
                    required property var modelData
                    objectName: "pill:" + modelData.id
                    text: modelData.text
                    symbol: modelData.symbol
                    tint: modelData.slot >= 0 ? Blocks.accountColor(modelData.slot, Theme.dark) : Theme.colors[modelData.colour]
                    remove: modelData.removable ? (() => block.reader.removePill(modelData.id)) : null
                    ToolTip.visible: pillHover.hovered
                    ToolTip.text: modelData.help
                    HoverHandler { id: pillHover }
                }
            }
        }
    }
    Item {
        width: parent.width
        implicitHeight: Math.max(meta.implicitHeight, chipRow.height)
        Label {
            id: meta
            textFormat: Text.PlainText
            objectName: block.role + "Meta"
            anchors { left: parent.left; right: chipRow.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: block.reader.titleMeta
            color: Theme.colors.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: 11
            elide: Text.ElideRight
            ToolTip.visible: metaHover.hovered
            ToolTip.text: block.reader.titleMetaHelp
            HoverHandler { id: metaHover }
        }
        Row { id: chipRow; spacing: 8; anchors { right: parent.right; verticalCenter: parent.verticalCenter } }
    }
}
