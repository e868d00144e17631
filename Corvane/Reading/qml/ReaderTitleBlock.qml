// The head of the reader: the subject with the status pills beside it, and the meta line with
// the reader's chips at its end. Everything shown comes from the ReaderModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: block
    required property var reader
    property string role: "reader"
    property real zoom: 1.0
    default property alias chips: chipRow.data
    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Label {
            textFormat: Text.PlainText
            objectName: block.role + "Subject"
            Layout.fillWidth: true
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
            objectName: "readerPills"
            visible: block.reader.pills.length > 0
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 4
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
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            textFormat: Text.PlainText
            objectName: block.role + "Meta"
            Layout.fillWidth: true
            text: block.reader.titleMeta
            color: Theme.colors.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: 11
            elide: Text.ElideRight
            ToolTip.visible: metaHover.hovered
            ToolTip.text: block.reader.titleMetaHelp
            HoverHandler { id: metaHover }
        }
        Row { id: chipRow; spacing: 8; Layout.alignment: Qt.AlignVCenter }
    }
}
