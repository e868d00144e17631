// The reader's "More" button: an ellipsis that opens a menu of `items` (id and title; a divider
// has neither), filled as it opens, and reports the chosen item's id.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

QuietIconButton {
    id: moreButton
    property var items: []
    // The menu's items are named after the button: `<objectName>Item`.
    property string itemName: objectName + "Item"
    signal chosen(string id)

    visible: items.length > 0
    size: 24
    symbol: "ellipsis"
    tint: Theme.colors.inkSoft
    tooltip: "More"
    onClicked: {
        while (moreMenu.count > 0) moreMenu.takeItem(0).destroy()
        // Owned by the menu, so they go with it: entries owned by nothing outlive their window at quit.
        for (const entry of moreButton.items)
            moreMenu.addItem(entry.id.length === 0 ? menuDivider.createObject(moreMenu)
                                                   : menuEntry.createObject(moreMenu, { text: entry.title, actionId: entry.id }))
        moreMenu.popup(moreButton, moreButton.width - moreMenu.width, moreButton.height + 2)
    }

    Menu {
        id: moreMenu
        width: 210
        padding: 4
        background: Rectangle {
            implicitWidth: 210
            radius: 6
            color: Theme.tokens.elevated
            border.color: Theme.tokens.separator
        }
    }
    Component {
        id: menuEntry
        MenuItem {
            id: entry
            property string actionId
            objectName: moreButton.itemName
            implicitHeight: 28
            font.family: Theme.fontFamily
            font.pixelSize: 13
            onTriggered: moreButton.chosen(actionId)
            // Drawn here: a menu doesn't hand the window's palette to items made for it.
            contentItem: Text {
                textFormat: Text.PlainText
                leftPadding: 4
                text: entry.text
                font: entry.font
                color: Theme.colors.ink
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            background: Rectangle {
                radius: 4
                color: entry.highlighted ? Theme.colors.selection : "transparent"
            }
        }
    }
    Component {
        id: menuDivider
        MenuSeparator {
            contentItem: Rectangle { implicitHeight: 1; color: Theme.flat.hairlineBorder }
        }
    }
}
