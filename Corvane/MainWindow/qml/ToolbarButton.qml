import QtQuick
import QtQuick.Controls
import Corvane.Kit

// A quiet icon button of the main toolbar: the symbol alone, a soft fill while hovered or
// pressed, and its title with the key hint as tooltip.
AbstractButton {
    id: control
    property string symbol
    property string tooltip: text
    implicitWidth: 30
    implicitHeight: 28
    hoverEnabled: true
    // A Tab stop; a click leaves the keys where they were (the list keeps its single keys).
    focusPolicy: Qt.TabFocus
    display: AbstractButton.IconOnly
    // One element to a screen reader, the one that takes the focus, and it says when it can't
    // act: Qt Quick's own one says every button is enabled.
    Accessible.name: control.text
    AccessibleElement.actions: []
    // A new title while it holds the keys (Hide Sidebar pressed becomes Show Sidebar) is said: a
    // screen reader leaves a focused control's new name unsaid.
    onTextChanged: if (activeFocus) renamed.say(text)
    Announcer { id: renamed; objectName: "toolbarButtonRenamed" }

    contentItem: Item {
        KitSymbol {
            anchors.centerIn: parent
            symbol: control.symbol
            size: 16
            color: control.enabled ? Theme.colors.inkSoft : Theme.colors.inkFaint
            opacity: control.enabled ? 1 : 0.45
        }
    }
    background: Rectangle {
        radius: 6
        color: control.pressed ? Theme.alpha(Theme.colors.ink, 0.1)
             : control.hovered && control.enabled ? Theme.alpha(Theme.colors.ink, 0.05) : "transparent"
    }
    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.delay: 600
    ToolTip.text: tooltip
}
