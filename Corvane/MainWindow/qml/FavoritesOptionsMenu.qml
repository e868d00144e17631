// The Favorites header's menus: "New Filter…" (the plus button's menu only) and the "Show in
// Favorites" switches of the unified folders and To Reply, read from the sidebar model on opening.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Menu {
    id: menu
    required property var favorites  // the sidebar model
    property bool offersNewFilter: true
    property var toggles: []
    objectName: "favoritesMenu"
    // A popup doesn't hand the window's palette to its items: both take the theme's colours.
    palette.window: Theme.colors.card
    palette.windowText: Theme.colors.ink
    palette.light: Theme.colors.card
    palette.mid: Theme.colors.rule
    palette.dark: Theme.colors.rule
    palette.highlight: Theme.colors.accent
    palette.highlightedText: "white"

    function openAt(item, x, y) {
        toggles = favorites.favoriteToggles()
        if (item) popup(item, x, y)
        else popup()
    }

    MenuItem {
        objectName: "favoritesMenuItem"
        visible: menu.offersNewFilter
        height: visible ? implicitHeight : 0
        text: "New Filter\u2026"
        palette.windowText: Theme.colors.ink
        palette.text: Theme.colors.ink
        palette.base: Theme.colors.card
        palette.highlight: Theme.colors.accent
        palette.highlightedText: "white"
        onTriggered: menu.favorites.newFilter()
    }
    MenuSeparator {
        visible: menu.offersNewFilter
        height: visible ? implicitHeight : 0
    }
    MenuItem {
        text: "Show in Favorites"
        enabled: false
        palette.disabled.windowText: Theme.colors.inkFaint
        font: Theme.font("caption", true)
    }
    Instantiator {
        model: menu.toggles
        delegate: MenuItem {
            required property var modelData
            objectName: "favoritesMenuItem"
            text: modelData.title
            palette.windowText: Theme.colors.ink
            palette.text: Theme.colors.ink
            palette.base: Theme.colors.card
            palette.highlight: Theme.colors.accent
            palette.highlightedText: "white"
            checkable: true
            checked: modelData.checked
            onTriggered: menu.favorites.setFavoriteShown(modelData.id, checked)
        }
        onObjectAdded: (index, object) => menu.insertItem(index + 3, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
