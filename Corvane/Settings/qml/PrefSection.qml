// One group of a settings pane: an optional header above a card of rows, an optional footer
// below it.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: section
    property string header
    property string footer
    default property alias rows: column.data
    Layout.fillWidth: true
    spacing: 6

    TandrelSectionHeader { title: section.header; visible: section.header.length > 0; Layout.leftMargin: 4 }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: column.implicitHeight + 20
        radius: 10
        color: Theme.flat.surface
        border.width: 1
        border.color: Theme.flat.hairlineBorder
        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 10
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 10
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: section.footer.length > 0
        text: section.footer
        font: Theme.font("caption")
        color: Theme.colors.inkSoft
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.leftMargin: 4
    }
}
