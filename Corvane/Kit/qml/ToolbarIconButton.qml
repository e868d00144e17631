// An icon-only toolbar button; its tooltip names the key shortcut: "Reply All (⇧⌘R)".
// Usage: ToolbarIconButton { title: "Reply"; symbol: "arrowshape.turn.up.left"; shortcut: "⌘R"
//                            action: () => store.reply() }
//        role: the platform role, for example "destructive".
import QtQuick
import QtQuick.Controls
import Corvane.Kit

QuietIconButton {
    id: button
    property string title
    property string shortcut
    property string role
    property var action: null

    size: 28
    tooltip: Blocks.tooltip(title, shortcut)
    onClicked: if (typeof action === "function") action()
    Accessible.name: title
}
