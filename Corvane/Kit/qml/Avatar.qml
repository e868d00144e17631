// The contact photo layer (ContactPhotoLayer) is the photo over the initials.
// A person's round badge: initials on the deep disc, covered by the contact's photo once the
// contacts directory has one for `email`, framed by `ring` when given (its width grows with the
// size) or by a 1 pt rule-coloured outline. Hidden from accessibility: the row around it carries
// the name.
// Usage: Avatar { name: "Jane Doe"; size: 28; ring: Theme.colors.accent }
import QtQuick
import Corvane.Kit

Item {
    id: avatar
    property string name
    property var ring: undefined   // a colour, or undefined for the plain outline
    property real size: 28
    property string email          // the contact's photo covers the initials once one is known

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
    // The provider hands the photo already cut round, so a list full of avatars needs no mask.
    Image {
        objectName: "avatarPhoto"
        anchors.fill: parent
        // The revision makes the binding ask again when a photo arrives or the contacts change.
        source: avatar.email.length > 0 ? (Contacts.photoRevision, Contacts.photoSource(avatar.email)) : ""
        sourceSize: Qt.size(Math.ceil(avatar.size * 2), Math.ceil(avatar.size * 2))
        cache: false
        smooth: true
        opacity: status === Image.Ready ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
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
