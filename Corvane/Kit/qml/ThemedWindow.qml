// A top-level window whose controls draw in the theme's colours, light or dark. Qt Quick's
// controls take their palette from the nearest item or window that sets one, else from the
// style's own; the application palette never reaches them, so a window without this draws its
// menus' entries in the style's black on the theme's dark menu.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

ApplicationWindow {
    id: themedWindow
    // The keys that close the window, one rule for every window that has them: Ctrl+W
    // (StandardKey.Close) for a window of its own, Escape too for one that only shows or sets
    // things. None by default; a window whose closing must wait (a question open) gives none then.
    property var closeKeys: []
    Shortcut { sequences: themedWindow.closeKeys; enabled: themedWindow.closeKeys.length > 0; onActivated: themedWindow.close() }
    palette.window: Theme.tokens.background
    palette.base: Theme.tokens.elevated
    palette.button: Theme.flat.controlFill
    palette.mid: Theme.flat.border
    palette.dark: Theme.flat.border
    palette.light: Theme.tokens.surface
    palette.highlight: Theme.tokens.accent
    // The text roles group by group: a colour for all groups would overwrite the disabled one
    // whenever its binding happened to run last.
    palette.active.windowText: Theme.tokens.text
    palette.active.text: Theme.tokens.text
    palette.active.buttonText: Theme.tokens.text
    palette.inactive.windowText: Theme.tokens.text
    palette.inactive.text: Theme.tokens.text
    palette.inactive.buttonText: Theme.tokens.text
    palette.disabled.windowText: Theme.tokens.textTertiary
    palette.disabled.text: Theme.tokens.textTertiary
    palette.disabled.buttonText: Theme.tokens.textTertiary

    // Whatever size a window asks for, it opens inside the screen's free area (a scaled desktop,
    // a small laptop), its minimum lowered to fit when it must.
    function fitIntoScreen() {
        const left = Screen.virtualX, top = Screen.virtualY
        const room = Qt.size(Screen.desktopAvailableWidth, Screen.desktopAvailableHeight)
        if (room.width <= 0 || room.height <= 0) return
        if (minimumWidth > room.width) minimumWidth = room.width
        if (minimumHeight > room.height) minimumHeight = room.height
        if (width > room.width) width = room.width
        if (height > room.height) height = room.height
        x = Math.max(left, Math.min(x, left + room.width - width))
        y = Math.max(top, Math.min(y, top + room.height - height))
    }
    // A closed window keeps the place of its focus for when it shows again, but no control in it
    // holds the keys any more, as when it is left for another: a screen reader would otherwise
    // read that control as focused beside the one that is.
    onVisibleChanged: {
        if (visible) fitIntoScreen()
        else if (contentItem) contentItem.focus = false
    }

    // The keyboard focus drawn the same way on every control, above the popups too.
    FocusRing { parent: themedWindow.Overlay.overlay }
}
