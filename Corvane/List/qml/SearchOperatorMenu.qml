import QtQuick
import QtQuick.Controls
import Corvane.Kit

// The funnel at the end of the header's filter row during a search: show-only toggles that read
// and write the tokens, the operator keywords to insert into the typed text, and Clear Filters.
ToolButton {
    id: button
    required property var scope
    objectName: "searchOperatorMenuButton"
    implicitWidth: 26
    implicitHeight: 26
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: "Search filters"
    ToolTip.visible: hovered && !(menu && menu.visible)
    ToolTip.delay: 600
    ToolTip.text: "Search filters — or type from:, to:, subject:, has:attachment, is:unread, newer_than:2d, before:2026-01-31, in:sent, label:, account:, profile:"
    contentItem: Item {
        KitSymbol {
            anchors.centerIn: parent
            symbol: button.scope.hasTokens ? "line.3.horizontal.decrease.circle.fill" : "line.3.horizontal.decrease.circle"
            size: 15
            color: button.scope.hasTokens ? Theme.colors.accent : Theme.colors.inkFaint
        }
    }
    property var menu: null
    onClicked: {
        if (!menu) menu = menuComponent.createObject(button)
        menu.popup(button, button.width - menu.width, button.height + 2)
    }
    Component {
        id: menuComponent
        Menu {
            objectName: "searchOperatorMenu"
            width: Math.max(implicitWidth, 290)
            // A popup doesn't hand the window's palette to its items, nor follow it when the
            // appearance changes while the app runs: the menu and each entry take the theme's
            // colours, so a menu made in light turns dark with the window.
            palette.window: Theme.colors.card
            palette.windowText: Theme.colors.ink
            palette.light: Theme.colors.card
            palette.mid: Theme.colors.rule
            palette.dark: Theme.colors.rule
            palette.highlight: Theme.colors.accent
            palette.highlightedText: "white"
            ThemedMenuItem { enabled: false; text: "Show Only"; font: Theme.font("caption", true); palette.disabled.windowText: Theme.colors.inkFaint; palette.disabled.text: Theme.colors.inkFaint }
            Repeater {
                model: button.scope.showOnlyItems
                delegate: ThemedMenuItem {
                    required property var modelData
                    objectName: "operatorShowOnly_" + modelData.operator
                    palette.base: Theme.colors.card
                    text: modelData.title
                    checkable: true
                    checked: modelData.checked
                    onTriggered: button.scope.setShowOnly(modelData.operator, !modelData.checked)
                }
            }
            MenuSeparator {}
            ThemedMenuItem { enabled: false; text: "Match"; font: Theme.font("caption", true); palette.disabled.windowText: Theme.colors.inkFaint; palette.disabled.text: Theme.colors.inkFaint }
            Repeater {
                model: button.scope.matchItems
                delegate: ThemedMenuItem {
                    required property var modelData
                    objectName: "operatorKeyword_" + modelData.keyword
                    text: modelData.title
                    onTriggered: button.scope.insertOperator(modelData.keyword)
                }
            }
            MenuSeparator {}
            ThemedMenuItem { enabled: false; text: "When"; font: Theme.font("caption", true); palette.disabled.windowText: Theme.colors.inkFaint; palette.disabled.text: Theme.colors.inkFaint }
            Repeater {
                model: button.scope.whenItems
                delegate: ThemedMenuItem {
                    required property var modelData
                    objectName: "operatorKeyword_" + modelData.keyword
                    text: modelData.title
                    onTriggered: button.scope.insertOperator(modelData.keyword)
                }
            }
            MenuSeparator { visible: button.scope.hasTokens; height: visible ? implicitHeight : 0 }
            ThemedMenuItem {
                objectName: "operatorClearFilters"
                visible: button.scope.hasTokens
                height: visible ? implicitHeight : 0
                text: "Clear Filters"
                onTriggered: button.scope.clearFilters()
            }
        }
    }
}
