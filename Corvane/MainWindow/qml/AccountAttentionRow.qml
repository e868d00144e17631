// Each entry is the red password-needed button (PasswordNeededButton) with its reason.
// The red row near the top of the sidebar listing the accounts whose sign-in or sync fails; each
// entry leads to its fix. Nothing at all while every account is fine.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Item {
    id: row
    required property var model
    objectName: "attentionRow"
    visible: row.model.attentionText.length > 0
    implicitHeight: visible ? 30 : 0
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: row.model.attentionText

    Rectangle {
        anchors { fill: parent; topMargin: 2; bottomMargin: 2 }
        radius: 6
        color: attentionHover.hovered ? Theme.alpha(Theme.colors.alert, 0.14) : Theme.alpha(Theme.colors.alert, 0.08)
    }
    RowLayout {
        anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
        spacing: 8
        SidebarSymbol { symbol: "exclamationmark.triangle.fill"; size: 12; color: Theme.colors.alert }
        Text {
            textFormat: Text.PlainText
            objectName: "attentionText"
            text: row.model.attentionText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Theme.colors.alert
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
        SidebarSymbol { symbol: "chevron.down"; size: 10; color: Theme.colors.alert }
    }
    ToolTip.visible: attentionHover.hovered && !(menu && menu.visible)
    ToolTip.delay: 600
    ToolTip.text: "Accounts whose sign-in or sync is failing. Choose one to fix it."
    HoverHandler { id: attentionHover }
    TapHandler {
        onTapped: {
            if (!row.menu) row.menu = menuComponent.createObject(row)
            row.menu.popup(0, row.height)
        }
    }

    // Made when it first opens: the window's first frame doesn't show it.
    property var menu: null
    Component {
        id: menuComponent
        Menu {
            id: menu
            objectName: "attentionMenu"
            Instantiator {
                model: row.model.attentionEntries
                delegate: MenuItem {
                    required property var modelData
                    required property int index
                    objectName: "attentionEntry"
                    text: modelData.title
                    ToolTip.visible: hovered
                    ToolTip.text: modelData.help
                    onTriggered: row.model.chooseAttention(index)
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
        }
    }
}
