// The conversation's summary above its messages: "TL;DR", a chip that says where the summary was
// made (the AI provider's name, or "on-device" for text that never left this computer), and the
// summary's points, or three placeholder bars while it is being made. Nothing at all (no space,
// no hairline) when there is no summary to show.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Rectangle {
    id: strip
    objectName: "summaryStrip"
    required property var reader
    readonly property var summary: reader.summaryStrip
    readonly property bool generating: summary.generating === true
    visible: summary.chipText !== undefined
    implicitHeight: visible ? column.implicitHeight + 24 : 0
    color: Theme.colors.deep

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 24; rightMargin: 24; topMargin: 12 }
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Label {
                text: "TL;DR"
                font: Theme.tokenFont("sectionLabel")
                color: Theme.colors.ink
            }
            PaperChip {
                objectName: "summaryChip"
                text: strip.summary.chipText || ""
                symbol: strip.summary.chipSymbol || ""
                tint: Theme.colors.success
            }
            Item { Layout.fillWidth: true }
            Label {
                textFormat: Text.PlainText
                objectName: "summaryNote"
                visible: text.length > 0
                text: strip.summary.note || ""
                color: Theme.colors.inkFaint
                font.family: Theme.fontFamily
                font.pixelSize: 10
            }
        }

        // Being made: three bars.
        Column {
            objectName: "summaryPlaceholder"
            visible: strip.generating
            topPadding: 3; bottomPadding: 3
            spacing: 6
            Accessible.role: Accessible.StaticText
            Accessible.name: strip.summary.busyLabel || ""
            Repeater {
                model: [260, 220, 180]
                Rectangle {
                    required property int modelData
                    width: modelData; height: 8; radius: 4
                    color: Theme.colors.rule
                }
            }
        }

        Repeater {
            model: strip.generating ? [] : (strip.summary.lines || [])
            RowLayout {
                required property string modelData
                Layout.fillWidth: true
                spacing: 8
                Label {
                    Layout.alignment: Qt.AlignTop
                    text: "•"
                    color: Theme.colors.inkFaint
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    Accessible.ignored: true
                }
                ReadOnlyText {
                    objectName: "summaryLine"
                    Layout.fillWidth: true
                    text: modelData
                    color: Theme.colors.ink
                    selectionColor: Theme.colors.selection
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }
    HairlineEdge { edge: "bottom"; inset: 0; visible: strip.visible }
}
