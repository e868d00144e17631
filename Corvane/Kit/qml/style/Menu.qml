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
