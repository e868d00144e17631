// The Favorites header's menus: "New Filter…" (the plus button's menu only) and the "Show in
// Favorites" switches of the unified folders and To Reply, read from the sidebar model on opening.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Menu {
    id: menu
    required property var sidebarModel
    property bool offersNewFilter: true
    property var toggles: []
    objectName: "favoritesMenu"

    function openAt(item, x, y) {
        toggles = sidebarModel.favoriteToggles()
        if (item) popup(item, x, y)
        else popup()
    }

    MenuItem {
        objectName: "favoritesMenuItem"
        visible: menu.offersNewFilter
        height: visible ? implicitHeight : 0
        text: "New Filter\u2026"
        onTriggered: menu.sidebarModel.newFilter()
    }
    MenuSeparator {
        visible: menu.offersNewFilter
        height: visible ? implicitHeight : 0
    }
    MenuItem {
        text: "Show in Favorites"
        enabled: false
        font: Theme.font("caption", true)
    }
    Instantiator {
        model: menu.toggles
        delegate: MenuItem {
            required property var modelData
            objectName: "favoritesMenuItem"
            text: modelData.title
            checkable: true
            checked: modelData.checked
            onTriggered: menu.sidebarModel.setFavoriteShown(modelData.id, checked)
        }
        onObjectAdded: (index, object) => menu.insertItem(index + 3, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
