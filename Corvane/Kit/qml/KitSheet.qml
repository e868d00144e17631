// A sheet over its window: a popup that a screen reader meets as a dialog named by its title, as
// it names a Dialog, and that holds the keys while it shows. Qt leaves a bare popup's dialog
// nameless, heard as "dialog" and nothing more, and may leave the keys on the control that opened
// it, so that a screen reader never heard the sheet open.
//
//   KitSheet {
//       title: form.title            // "Edit Mail Account"
//       contentItem: ColumnLayout { ... }
//   }
import QtQuick
import QtQuick.Controls

Popup {
    id: sheet
    // What the sheet is, as its heading says it.
    property string title

    // The dialog a screen reader meets is the popup's own item, the one around its content.
    Binding {
        target: sheet.contentItem ? sheet.contentItem.parent : null
        property: "Accessible.name"
        value: sheet.title
        when: sheet.contentItem !== null && sheet.contentItem.parent !== null
    }

    // After the sheet's own handlers, which may give the keys to a control of their choosing, and
    // once its window is active (a window brought forward as the sheet opens, asked for from
    // Settings or the welcome window, gives them back to what it held before): a sheet whose
    // content then holds none (they stayed behind it, or on the popup's own item, which isn't said
    // as it takes them) gives them to its first control, or where `placeKeys` says.
    property bool keysPending: false
    onOpened: {
        keysPending = true
        Qt.callLater(takeKeys)
    }
    Connections {
        target: sheet.contentItem && sheet.contentItem.parent ? sheet.contentItem.parent.Window.window : null
        function onActiveChanged() { Qt.callLater(sheet.takeKeys) }
    }
    function takeKeys() {
        const box = contentItem ? contentItem.parent : null
        const window = box ? box.Window.window : null
        if (!keysPending || !opened || !window || !window.active) return
        keysPending = false
        for (let item = window.activeFocusItem; item; item = item.parent)
            if (item === contentItem) return
        sheet.placeKeys()
    }
    // A sheet with places of its own for the keys (a wizard's step) says so here.
    function placeKeys() {
        const box = contentItem.parent
        const first = contentItem.nextItemInFocusChain(true)
        let inside = false
        for (let item = first; item && !inside; item = item.parent) inside = item === box
        if (inside) first.forceActiveFocus(Qt.TabFocusReason)
        else box.forceActiveFocus(Qt.PopupFocusReason)
    }
}
