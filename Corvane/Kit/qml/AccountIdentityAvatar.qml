// The round account picture: initials (or the badge's symbol) on the account colour, or the badge's
// emoji on a pale disc ringed in that colour, with a mark at the bottom-trailing corner when the
// account needs attention or its profile is quiet.
import QtQuick
import Corvane.Kit

Item {
    id: avatar
    property string initials
    property color tint: Theme.colors.accent
    property int size: 18
    property string mark: ""  // "attention", "quiet" or ""
    property string badgeSymbol
    property string badgeEmoji
    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        visible: avatar.badgeEmoji.length > 0
        anchors.fill: parent
        radius: width / 2
        color: Theme.alpha(avatar.tint, 0.12)
        border.width: Math.max(1.5, Math.round(avatar.size * 0.07))
        border.color: avatar.tint
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: avatar.badgeEmoji
            font.pixelSize: Math.max(7, Math.round(avatar.size * 0.56))
        }
    }
    Rectangle {
        visible: avatar.badgeEmoji.length === 0
        anchors.fill: parent
        radius: width / 2
        color: avatar.tint
        SidebarSymbol {
            anchors.centerIn: parent
            visible: avatar.badgeSymbol.length > 0
            symbol: avatar.badgeSymbol
            size: Math.max(7, Math.round(avatar.size * 0.55))
            color: "white"
        }
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: avatar.badgeSymbol.length === 0
            text: avatar.initials
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: Math.max(7, Math.round(avatar.size * 0.42))
            font.weight: Font.DemiBold
        }
    }
    Rectangle {
        visible: avatar.mark.length > 0
        width: Math.max(8, Math.round(avatar.size * 0.36)) + 2
        height: width
        radius: width / 2
        color: Theme.colors.deep
        x: avatar.size - width + Math.round(avatar.size * 0.12)
        y: avatar.size - height + Math.round(avatar.size * 0.12)
        SidebarSymbol {
            anchors.centerIn: parent
            size: parent.width - 2
            symbol: avatar.mark === "attention" ? "exclamationmark.triangle.fill" : "moon.fill"
            color: avatar.mark === "attention" ? Theme.colors.alert : Theme.colors.inkFaint
        }
    }
}
