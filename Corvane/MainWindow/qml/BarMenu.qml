import QtQuick
import QtQuick.Controls
import Corvane.Kit

// A menu of the window's menu bar: its entries show their keys, it is as wide as its widest entry,
// and it never covers the bar (a menu taller than the window scrolls below the bar instead of
// sliding up over the titles, where the release of a click on a title would choose its first item).
Menu {
    id: menu
    // The height of the bar the menu hangs from.
    property real barHeight: 0
    delegate: BarMenuItem {}
    topMargin: barHeight
    bottomMargin: 4
    // As wide as the widest entry, worked out again as entries come, go or change their titles.
    width: {
        let wide = 200
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry && entry.visible) wide = Math.max(wide, entry.implicitWidth + leftPadding + rightPadding)
        }
        return Math.ceil(wide)
    }
}
