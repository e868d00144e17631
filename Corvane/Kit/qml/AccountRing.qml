// A ring in an account's colour, 2 pt wide, drawn inside a `size` × `size` circle.
// Usage: AccountRing { color: Blocks.accountColor(index, Theme.dark); size: 14 }
import QtQuick
import Corvane.Kit

Item {
    id: ring
    property color color: Theme.colors.accent
    property real size: 14

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: ring.color
        antialiasing: true
    }
}
