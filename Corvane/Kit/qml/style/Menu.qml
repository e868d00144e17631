// Fusion's Menu, its entries (a submenu's title among them) this style's MenuItem. A menu that
// opens on its own puts the keys on its first entry, and so does a submenu the keys open from its
// parent's entry (Qt leaves them on the submenu's list when none of its entries can be chosen), so
// that a screen reader says where they are: the menu's list alone holds them otherwise, and nothing
// is said until an arrow key. A menu whose entries are all dim holds them on that list, said as the
// menu by its title. Up and Down go round the entries that take the keys, from the last back to the
// first as a desktop's menus do, past a hidden or dim one (Qt's own step gives the keys to either,
// where nothing holds them and nothing is said).
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import QtQuick.Templates as T
import QtQuick.Window

Fusion.Menu {
    id: control
    delegate: MenuItem {}
    // The entry `step` (1 or -1) away from `index` that takes the keys, going round past the ends;
    // -1 when none does.
    function entryFrom(index, step) {
        for (let i = 1; i <= control.count; ++i) {
            const at = ((index + step * i) % control.count + control.count) % control.count
            const entry = control.itemAt(at)
            if (entry && entry.enabled && entry.visible && entry.focusPolicy !== Qt.NoFocus) return at
        }
        return -1
    }
    function stepKeys(event, step) {
        const next = control.entryFrom(control.currentIndex, step)
        if (next < 0) event.accepted = false
        else control.currentIndex = next
    }
    // Fusion's list of entries; the arrows that no entry takes come here.
    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex
        T.ScrollIndicator.vertical: Fusion.ScrollIndicator {}
        Accessible.role: Accessible.PopupMenu
        Accessible.name: control.title.replace("&", "")
        Keys.onUpPressed: (event) => control.stepKeys(event, -1)
        Keys.onDownPressed: (event) => control.stepKeys(event, 1)
        Keys.onRightPressed: (event) => control.stepBar(event)
        Keys.onLeftPressed: (event) => control.stepBar(event)
    }
    // The menu this one is a submenu of, from the entry it hangs from (Qt keeps its parent menu to
    // itself); null for a menu of its own.
    function menuAbove(menu) { return menu.parent instanceof T.MenuItem ? menu.parent.menu : null }
    // Right and Left past a menu of a menu bar (and past its submenus) open the bar's next or
    // previous menu. Qt's bar closes the open menu before it opens the next one, and a menu that
    // closes with the keys gives them to the window's content: they land on the control behind the
    // menus, which a screen reader says, and this menu's hand-back (below) keeps them there. The
    // next menu opens first here, taking the keys straight from this one, and the bar then follows
    // as for a click on its title; the next menu gives the keys back where this one would have.
    // The keys a submenu opens or closes by stay Qt's.
    function stepBar(event) {
        let top = control
        for (let above = menuAbove(control); above; above = menuAbove(above)) top = above
        const title = top.parent
        const bar = title instanceof T.MenuBarItem ? title.menuBar : null
        const entry = control.itemAt(control.currentIndex)
        const opensSubmenu = (event.key === Qt.Key_Right) !== control.mirrored
        event.accepted = false
        if (!bar || bar.count < 2 || (opensSubmenu ? entry && entry.subMenu : menuAbove(control))) return
        let at = 0
        while (at < bar.count && bar.itemAt(at) !== title) ++at
        const step = bar.mirrored === (event.key === Qt.Key_Left) ? 1 : -1
        const next = bar.itemAt((at + step + bar.count) % bar.count)
        if (!next || !next.menu) return
        event.accepted = true
        const keys = top.keysBefore
        top.keysBefore = null
        next.menu.open()
        for (let open = control; open !== top; open = menuAbove(open)) open.close()
        next.triggered()
        if (next.menu.keysBefore !== undefined) next.menu.keysBefore = keys
    }
    // Closed without a choice (Escape, a click beside it), a menu of its own gives the keys back to
    // the control that had them as it opened: Qt gives them to the window's content, which is not
    // always that control. A choice leaves them where it put them.
    property Item keysBefore: null
    property bool chosen: false
    onAboutToShow: {
        chosen = false
        keysBefore = !control.parentMenu && control.parent ? control.parent.Window.activeFocusItem : null
    }
    onClosed: {
        const back = chosen ? null : keysBefore
        keysBefore = null
        // After what the closing itself stirs (a list that takes the keys back as the window's
        // content gets them).
        if (back) Qt.callLater(() => { if (back.visible && back.enabled) back.forceActiveFocus(Qt.PopupFocusReason) })
    }
    onOpened: {
        if (control.currentIndex >= 0) return
        if (control.parentMenu) {
            // Opened by the pointer resting on its parent's entry: the keys stay there.
            const entry = control.parentMenu.currentItem
            if (!entry || !entry.activeFocus || entry.hovered) return
        } else if (control.parent instanceof T.AbstractButton && control.parent.hovered) {
            // Opened by the pointer on its button: the pointer highlights what it rests on.
            return
        }
        const first = control.entryFrom(-1, 1)
        if (first >= 0) control.currentIndex = first
        else control.contentItem.forceActiveFocus(Qt.PopupFocusReason)
    }
}
