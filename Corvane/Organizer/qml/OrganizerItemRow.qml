// One custom tab or sidebar filter in the settings: its symbol, name and conditions, with Edit…
// at the end. A double click anywhere opens the editor too; a right click asks for the menu.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Item {
    id: row
    required property var item
    signal edit()
    signal menuRequested(real x, real y)
    Layout.fillWidth: true
    implicitHeight: Math.max(texts.implicitHeight, editButton.implicitHeight)
    Accessible.role: Accessible.ListItem
    Accessible.name: item.name

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onDoubleClicked: (mouse) => { if (mouse.button === Qt.LeftButton) row.edit() }
        onClicked: (mouse) => { if (mouse.button === Qt.RightButton) row.menuRequested(mouse.x, mouse.y) }
    }
    RowLayout {
        anchors.fill: parent
        spacing: 10
        KitSymbol {
            symbol: row.item.symbol
            size: 15
            color: Theme.colors.inkSoft
            Layout.preferredWidth: 18
            Layout.alignment: Qt.AlignVCenter
        }
        ColumnLayout {
            id: texts
            spacing: 2
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Text {
                objectName: "organizerItemName"
                textFormat: Text.PlainText
                text: row.item.name
                font: Theme.font("body")
                color: Theme.colors.ink
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
            Text {
                id: detail
                objectName: "organizerItemDetail"
                textFormat: Text.PlainText
                text: row.item.detail
                font: Theme.font("caption")
                color: Theme.colors.inkSoft
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
                HoverHandler { id: detailHover }
                ToolTip.visible: detailHover.hovered
                ToolTip.delay: 600
                ToolTip.text: row.item.detail
            }
        }
        TandrelButton {
            id: editButton
            objectName: "organizerItemEdit"
            kind: "quiet"
            text: "Edit…"
            Layout.leftMargin: 8
            onClicked: row.edit()
        }
    }
}
