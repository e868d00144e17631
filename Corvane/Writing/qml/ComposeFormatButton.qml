// One of the format popover's buttons: a symbol in a rounded square, tinted with the accent while
// its style is on at the caret.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

AbstractButton {
    id: control
    property string symbol
    property string help
    property bool active: false
    implicitWidth: 28
    implicitHeight: 24
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: help
    Accessible.role: Accessible.Button
    Accessible.name: help.indexOf(" (") >= 0 ? help.substring(0, help.indexOf(" (")) : help
    Accessible.checkable: true
    Accessible.checked: active
    contentItem: Item {
        KitSymbol {
            anchors.centerIn: parent
            symbol: control.symbol
            size: 13
            color: control.active ? Theme.colors.accent : Theme.colors.ink
        }
    }
    background: Rectangle {
        radius: 6
        color: control.active ? Theme.alpha(Theme.colors.accent, 0.18)
                              : Theme.alpha(Theme.colors.ink, control.hovered ? 0.09 : 0.05)
    }
}
