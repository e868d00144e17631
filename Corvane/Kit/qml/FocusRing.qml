// The window's focus ring: one accent outline around whatever holds the keyboard focus, so every
// control shows it the same way, light or dark, without drawing its own. A list's ring goes round
// its current row. It stays off for a control the pointer focused, a menu's entry (its highlight
// shows it), a control that draws its own ring (`ownFocusRing`) and a scope that holds the focus
// for the whole window. A text field with a frame shows its focus in the frame; one drawn without
// (a message's header lines and body) is ringed however it got the focus, as a framed one lights
// up, since the caret alone is easily missed; a field that is part of a larger one rings that one
// (`focusRingItem`). Read-only text is ringed where Tab stops on it (a figure read out), not where
// the pointer only selects in it. It follows the item through scrolling and moves, and is cut
// where the item is.
// Usage (ThemedWindow does it for every window): FocusRing { parent: Overlay.overlay }
import QtQuick
import Corvane.Kit

Item {
    id: ring
    objectName: "windowFocusRing"
    anchors.fill: parent
    z: 1000000
    enabled: false

    readonly property Item target: Window.activeFocusItem
    property rect shown: Qt.rect(0, 0, 0, 0)

    function ringed(item) {
        if (!item || !item.visible || !Window.window) return null
        if (item.cursorPosition !== undefined) {
            if (!framelessText(item)) return null
            if (item.focusRingItem) item = item.focusRingItem
        } else if (item.subMenu !== undefined || item.ownFocusRing === true || item.visualFocus === false) {
            return null
        }
        if (item.width * item.height >= 0.8 * Window.width * Window.height) return null
        // A list rings its current row.
        if (item.currentItem !== undefined && item.currentItem !== null && item.currentItem.visible)
            return item.currentItem
        return item
    }
    // An editable text without a frame of its own: a bare text input, or a field whose frame is
    // taken away.
    function framelessText(item) {
        if (item.ownFocusRing === true) return false
        if (item.readOnly === true && item.activeFocusOnTab !== true) return false
        return item.background === undefined || item.background === null
    }
    function place() {
        const item = ringed(target)
        if (!item || item.width <= 0 || item.height <= 0) {
            shown = Qt.rect(0, 0, 0, 0)
            return
        }
        let r = item.mapToItem(ring, 0, 0, item.width, item.height)
        // Cut to every clipping item above it, so a row scrolled out of its list shows no ring.
        for (let p = item.parent; p && r.width > 0 && r.height > 0; p = p.parent) {
            if (!p.clip) continue
            const c = p.mapToItem(ring, 0, 0, p.width, p.height)
            const left = Math.max(r.x, c.x), top = Math.max(r.y, c.y)
            const right = Math.min(r.x + r.width, c.x + c.width), bottom = Math.min(r.y + r.height, c.y + c.height)
            r = Qt.rect(left, top, Math.max(0, right - left), Math.max(0, bottom - top))
        }
        if (r.x !== shown.x || r.y !== shown.y || r.width !== shown.width || r.height !== shown.height) shown = r
    }
    // Whether the keys last came from the keyboard in this window. Qt hands them back with no
    // reason of their own to a control enabled again (Test Connection once its test ends), in a
    // window activated again or after a popup: such a control is then told it has them from the
    // keyboard, so that it and this ring keep showing them.
    property bool keyboardLed: false
    function noteReason() {
        const item = target
        if (!item || item.focusReason === undefined || !item.activeFocus) return
        const reason = item.focusReason
        if (reason === Qt.MouseFocusReason) keyboardLed = false
        else if (reason === Qt.TabFocusReason || reason === Qt.BacktabFocusReason || reason === Qt.ShortcutFocusReason) keyboardLed = true
        else if (keyboardLed && (reason === Qt.OtherFocusReason || reason === Qt.ActiveWindowFocusReason || reason === Qt.PopupFocusReason))
            item.focusReason = Qt.TabFocusReason
    }
    Connections {
        target: ring.target
        ignoreUnknownSignals: true
        function onFocusReasonChanged() { ring.noteReason() }
    }
    onTargetChanged: {
        noteReason()
        place()
    }
    // Every frame drawn may have moved the item (a scroll, a layout); a frame that moved nothing
    // leaves the ring as it is, so no further frame follows.
    Connections {
        target: ring.Window.window
        function onAfterAnimating() { ring.place() }
    }

    Rectangle {
        objectName: "focusRingOutline"
        visible: ring.shown.width > 0 && ring.shown.height > 0
        x: ring.shown.x - 3
        y: ring.shown.y - 3
        width: ring.shown.width + 6
        height: ring.shown.height + 6
        radius: 6
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.focusRing
        antialiasing: true
        // A thin line of the page's colour inside keeps the ring apart from a filled control of
        // the same accent.
        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: 4
            color: "transparent"
            border.width: 1
            border.color: Theme.tokens.background
            antialiasing: true
        }
    }
}
