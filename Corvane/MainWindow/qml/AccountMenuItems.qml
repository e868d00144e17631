// The context menu of an account's row: edit, sign in again, colour, profiles, folding, moving and
// removing. Titles and enabled states come from the sidebar model when the menu opens.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Menu {
    id: menu
    required property var sidebarModel
    property int row: -1
    // The row's key: rows come and go while the menu is open, and its entries act on this row.
    property string rowKey: ""
    property var state: ({})
    signal removeRequested(string question)
    objectName: "accountMenu"

    function openFor(index, key) {
        row = index
        rowKey = key
        state = sidebarModel.accountMenu(index)
        popup()
    }
    function act(action, argument) {
        sidebarModel.accountAction(sidebarModel.rowOfKey(rowKey), action, argument === undefined ? "" : argument)
    }

    MenuItem { objectName: "editAccountItem"; text: "Edit Account\u2026"; onTriggered: menu.act("edit") }
    MenuItem {
        visible: (menu.state.signIn || "").length > 0
        height: visible ? implicitHeight : 0
        text: menu.state.signIn || ""
        onTriggered: menu.act("edit")
    }
    MenuItem {
        visible: (menu.state.signIn || "").length > 0
        height: visible ? implicitHeight : 0
        text: Wording.localized("Try Keychain Again")
        onTriggered: menu.act("keychain")
    }
    Menu {
        id: colourMenu
        title: "Colour"
        Instantiator {
            model: menu.state.colours || []
            delegate: MenuItem {
                required property var modelData
                required property int index
                text: modelData.name
                checkable: true
                checked: modelData.checked
                onTriggered: menu.act("colour", String(index))
            }
            onObjectAdded: (index, object) => colourMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => colourMenu.removeItem(object)
        }
    }
    Menu {
        id: profilesMenu
        title: "Profiles"
        Instantiator {
            model: menu.state.profiles || []
            delegate: MenuItem {
                required property var modelData
                text: modelData.title
                checkable: true
                checked: modelData.checked
                onTriggered: menu.act("profile", modelData.id)
            }
            onObjectAdded: (index, object) => profilesMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => profilesMenu.removeItem(object)
        }
        MenuSeparator { visible: (menu.state.profiles || []).length > 0; height: visible ? implicitHeight : 0 }
        MenuItem { text: "New Profile with This Account\u2026"; onTriggered: menu.act("newProfile") }
    }
    MenuSeparator {}
    MenuItem { text: menu.state.expandTitle || ""; onTriggered: menu.act("toggle") }
    MenuItem { text: "Expand All Accounts"; onTriggered: menu.act("expandAll") }
    MenuItem { text: "Collapse All Accounts"; onTriggered: menu.act("collapseAll") }
    MenuItem { text: "Move Up"; enabled: menu.state.canMoveUp || false; onTriggered: menu.act("up") }
    MenuItem { text: "Move Down"; enabled: menu.state.canMoveDown || false; onTriggered: menu.act("down") }
    MenuSeparator {}
    MenuItem { text: "Remove Account\u2026"; onTriggered: menu.removeRequested(menu.state.removeQuestion) }
}
