import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The header row of a list page: the title, an optional count after it, an optional line under
// it, and the page's own controls at the trailing end. Texts are shown as passed.
Item {
    id: pageHeader
    property string title
    // A negative count hides it.
    property int count: -1
    property string subtitle
    // The page's search field, pickers or menus.
    default property alias trailing: trailingRow.data

    implicitHeight: row.implicitHeight + 24
    implicitWidth: row.implicitWidth + 32

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        ColumnLayout {
            objectName: "pageTitleBlock"
            spacing: 2
            Layout.alignment: Qt.AlignVCenter
            // One element for a screen reader, read as a heading.
            Accessible.role: Accessible.Heading
            Accessible.name: pageHeader.title + (pageHeader.count >= 0 ? ", " + pageHeader.count : "")
                             + (pageHeader.subtitle.length > 0 ? ", " + pageHeader.subtitle : "")
            RowLayout {
                spacing: 8
                Label {
                    textFormat: Text.PlainText
                    objectName: "pageTitle"
                    text: pageHeader.title
                    font: Theme.font("title2")
                    color: Theme.colors.ink
                    Accessible.ignored: true
                    Layout.alignment: Qt.AlignBaseline
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "pageCount"
                    visible: pageHeader.count >= 0
                    text: Blocks.countText(pageHeader.count)
                    font.pixelSize: 12
                    color: Theme.colors.inkFaint
                    Accessible.ignored: true
                    Layout.alignment: Qt.AlignBaseline
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "pageSubtitle"
                visible: pageHeader.subtitle.length > 0
                text: pageHeader.subtitle
                font.pixelSize: 11
                color: Theme.colors.inkSoft
                Accessible.ignored: true
            }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
        RowLayout {
            id: trailingRow
            spacing: 8
            Layout.alignment: Qt.AlignVCenter
        }
    }

    HairlineEdge { edge: "bottom" }
}
