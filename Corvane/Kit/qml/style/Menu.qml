// Fusion's Menu, its entries (a submenu's title among them) this style's MenuItem. A menu that
// opens on its own (not a submenu, which its parent's entry opens) puts the keys on its first entry
// that takes them, so that a screen reader says where they are: the menu's list alone holds them
// otherwise, and nothing is said until an arrow key.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
import QtQuick.Templates as T

Fusion.Menu {
    id: control
    delegate: MenuItem {}
    onOpened: {
        if (control.parentMenu || control.currentIndex >= 0) return
        // Opened by the pointer on its button: the pointer highlights what it rests on.
        if (control.parent instanceof T.AbstractButton && control.parent.hovered) return
        for (let i = 0; i < control.count; ++i) {
            const entry = control.itemAt(i)
            if (entry && entry.enabled && entry.visible && entry.focusPolicy !== Qt.NoFocus) {
                control.currentIndex = i
                return
            }
        }
    }
}
