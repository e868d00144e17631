// The recessed rounded box that frames a one-line input (its children); the border turns into the
// focus colour, 2 pt wide, while `focused`.
// Usage: SearchFieldChrome { focused: input.activeFocus; TextInput { id: input; ... } }
import QtQuick
import Corvane.Kit

Rectangle {
    id: chrome
    property bool focused: false
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 16
    implicitHeight: Math.max(28, holder.childrenRect.height)
    radius: 7
    color: Theme.colors.deep
    border.width: Blocks.searchBorderWidth(focused)
    border.color: focused ? Theme.colors.focusRing : Theme.colors.rule
    antialiasing: true

    Item {
        id: holder
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
    }
}
