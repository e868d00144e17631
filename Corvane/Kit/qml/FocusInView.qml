// Keeps the control that takes the keys within `content` scrolled into view in `flickable`,
// whichever control and however it got them: a list's current row, or the control itself, with
// what stands around it (its label, its detail) as far as that fills no more than a third of the
// view. `animation`, a Behavior on the flickable's contentY, runs unless motion is reduced.
import QtQuick
import Corvane.Kit

Item {
    id: keeper
    required property Flickable flickable
    required property Item content
    property var animation: null

    readonly property Item focused: Window.activeFocusItem
    onFocusedChanged: Qt.callLater(reveal)

    function reveal() {
        let item = keeper.focused
        if (!item || !flickable || !content) return
        let inside = false
        for (let p = item.parent; p && !inside; p = p.parent) inside = p === content
        if (!inside) return
        if (item.currentItem !== undefined && item.currentItem !== null) item = item.currentItem
        for (let p = item.parent; p && p !== content && p.height <= flickable.height / 3; p = p.parent)
            if (p.height > item.height) item = p
        const top = item.mapToItem(flickable.contentItem, 0, 0).y - 12
        const bottom = top + item.height + 24
        let target = flickable.contentY
        if (bottom > target + flickable.height) target = bottom - flickable.height
        if (top < target) target = top
        target = Math.max(0, Math.min(target, flickable.contentHeight - flickable.height))
        if (target === flickable.contentY) return
        if (animation) animation.enabled = !Theme.reduceMotion
        flickable.contentY = target
    }
}
