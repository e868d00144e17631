// The count at the end of a sidebar row: nothing below 1, "999+" from 1000 on (the text comes
// from the model). On the selected row it turns white; one that calls for attention (a message
// that couldn't be sent) is white on an alert-red capsule.
import QtQuick
import Corvane.Kit

Text {
    id: badge
    property bool onSelection: false
    property bool alert: false
    objectName: "sidebarCount"
    visible: text.length > 0
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.weight: Font.Medium
    color: onSelection || alert ? "white" : Theme.colors.inkSoft
    leftPadding: alert ? 6 : 0
    rightPadding: alert ? 6 : 0
    Rectangle {
        objectName: "sidebarCountAlert"
        visible: badge.alert && badge.visible
        z: -1
        anchors.fill: parent
        anchors.topMargin: -1
        anchors.bottomMargin: -1
        radius: height / 2
        color: Theme.colors.alert
        border.width: badge.onSelection ? 1 : 0
        border.color: "white"
    }
}
