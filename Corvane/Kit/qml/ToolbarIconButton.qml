// An icon-only toolbar button; its tooltip names the key shortcut: "Reply All (⇧⌘R)".
// Usage: ToolbarIconButton { title: "Reply"; symbol: "arrowshape.turn.up.left"; shortcut: "⌘R"
//                            action: () => store.reply() }
//        role: the platform role, for example "destructive".
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Item {
    id: toolbarButton
    property string title
    property string symbol
    property string shortcut
    property string role
    property var action: null

    implicitWidth: 28
    implicitHeight: 28

    QuietIconButton {
        anchors.fill: parent
        symbol: toolbarButton.symbol
        size: 28
        tooltip: Blocks.tooltip(toolbarButton.title, toolbarButton.shortcut)
        onClicked: if (typeof toolbarButton.action === "function") toolbarButton.action()
        Accessible.name: toolbarButton.title
    }
}
