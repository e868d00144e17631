// A person's round badge: initials on the deep disc, framed by `ring` when given (its width grows
// with the size) or by a 1 pt rule-coloured outline. Hidden from accessibility: the row around it
// carries the name.
// Usage: Avatar { name: "Jane Doe"; size: 28; ring: Theme.colors.accent }
import QtQuick
import Corvane.Kit

Item {
    id: avatar
    property string name
    property var ring: undefined   // a colour, or undefined for the plain outline
    property real size: 28
    property string email          // kept for the contact's photo; the initials show until one is known

    readonly property bool hasRing: ring !== undefined && ring !== null
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.colors.deep
    }
    Text {
        textFormat: Text.PlainText
        objectName: "avatarInitials"
        anchors.centerIn: parent
        text: Blocks.initials(avatar.name)
        font.family: Theme.fontFamily
        font.pixelSize: Math.max(1, Math.round(0.38 * avatar.size))
        font.weight: Font.DemiBold
        color: Theme.colors.inkSoft
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: avatar.hasRing ? Blocks.avatarRingWidth(avatar.size) : 1
        border.color: avatar.hasRing ? avatar.ring : Theme.colors.rule
        antialiasing: true
    }
}
