// The count at the end of a sidebar row: nothing below 1, "999+" from 1000 on (the text comes
// from the model). On the selected row it turns white.
import QtQuick
import Corvane.Kit

Text {
    property bool onSelection: false
    objectName: "sidebarCount"
    visible: text.length > 0
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.weight: Font.Medium
    color: onSelection ? "white" : Theme.colors.inkSoft
}
