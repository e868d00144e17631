import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// A chip of the search scope bar that opens a menu: its symbol, title and a chevron, drawn in the
// accent colours while its choice narrows the search. `entries` are {title, action, heading,
// divider}; a chosen entry's action is handed to `chosen`.
AbstractButton {
    id: chip
    property string title
    property string symbol
    property bool isActive: false
    property string help
    property var entries: []
    signal chosen(string action)

    hoverEnabled: true
    implicitHeight: 22
    implicitWidth: row.implicitWidth + 16
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: title + ", menu"
    ToolTip.visible: hovered && !(menu && menu.visible)
    ToolTip.delay: 600
    ToolTip.text: help
    background: Rectangle {
        radius: height / 2
        color: chip.isActive ? Theme.colors.accentWash : Theme.alpha(Theme.colors.ink, chip.hovered ? 0.11 : 0.07)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 2
            KitSymbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: chip.symbol
                size: 11
                color: chip.isActive ? Theme.colors.accent : Theme.colors.inkSoft
            }
            Label {
                textFormat: Text.PlainText
                objectName: "scopeChipTitle"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 2
                rightPadding: 2
                text: chip.title
                font: Theme.tokenFont("caption")
                color: chip.isActive ? Theme.colors.accent : Theme.colors.inkSoft
            }
            KitSymbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "chevron.down"
                size: 9
                color: chip.isActive ? Theme.colors.accent : Theme.colors.inkSoft
            }
        }
    }
    property var menu: null
    onClicked: {
        if (!menu) menu = menuComponent.createObject(chip)
        menu.fill()
        menu.popup(chip, 0, chip.height + 2)
    }
    Component {
        id: menuComponent
        Menu {
            id: chipMenu
            objectName: chip.objectName + "Menu"
            // Built for each opening from the entries as they stand: dividers, section headings
            // (shown, never chosen) and choices, in their order.
            function fill() {
                while (count > 0) takeItem(0).destroy()
                for (const entry of chip.entries) {
                    if (entry.divider) addItem(separatorItem.createObject(chipMenu))
                    else if (entry.heading) addItem(headingItem.createObject(chipMenu, { text: entry.title }))
                    else addItem(choiceItem.createObject(chipMenu, { text: entry.title, choice: entry.action }))
                }
            }
            Component { id: separatorItem; MenuSeparator {} }
            Component {
                id: headingItem
                MenuItem {
                    enabled: false
                    font: Theme.font("caption", true)
                    palette.disabled.windowText: Theme.colors.inkFaint
                }
            }
            Component {
                id: choiceItem
                MenuItem {
                    property string choice
                    objectName: "scopeMenu_" + choice
                    onTriggered: chip.chosen(choice)
                }
            }
        }
    }
}
