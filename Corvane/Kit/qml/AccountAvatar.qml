// An account's round badge: its colour as a faint disc with a ring, its initials (or `symbol`, or
// an `emoji`, which goes first) inside, and the status glyph overhanging the lower right corner. Every measure scales with
// `size`. Spoken as "Work, Terracotta, needs attention".
// Usage: AccountAvatar { name: "Work"; colorIndex: 1; size: 28; status: "needsAttention" }
//        status: "none", "needsAttention" or "quiet"
import QtQuick
import Corvane.Kit

Item {
    id: avatar
    property string name
    property int colorIndex: 0
    property real size: 28
    property string symbol
    property string emoji
    property string status: "none"

    readonly property var metrics: Blocks.accountAvatar(name, colorIndex, size, status)
    readonly property color tint: Blocks.accountColor(colorIndex, Theme.dark)

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: metrics.label

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.alpha(avatar.tint, 0.12)
    }
    Text {
        textFormat: Text.PlainText
        objectName: "accountAvatarEmoji"
        anchors.centerIn: parent
        visible: avatar.emoji.length > 0
        text: avatar.emoji
        font.pixelSize: Math.max(1, Math.round(avatar.size * 0.5))
    }
    KitSymbol {
        anchors.centerIn: parent
        visible: avatar.symbol.length > 0 && avatar.emoji.length === 0
        symbol: avatar.symbol
        size: Math.max(1, Math.round(avatar.metrics.symbolSize))
        color: avatar.tint
    }
    Text {
        textFormat: Text.PlainText
        objectName: "accountAvatarInitials"
        anchors.centerIn: parent
        visible: avatar.symbol.length === 0 && avatar.emoji.length === 0
        width: avatar.size
        horizontalAlignment: Text.AlignHCenter
        text: avatar.metrics.initials
        font.family: Theme.fontFamily
        font.pixelSize: Math.max(1, Math.round(avatar.metrics.initialsSize))
        font.weight: Font.DemiBold
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.max(1, Math.round(avatar.metrics.initialsSize * 0.6))
        color: avatar.tint
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: avatar.metrics.ringWidth
        border.color: avatar.tint
        antialiasing: true
    }
    Rectangle {
        objectName: "accountStatusMark"
        visible: avatar.metrics.statusSymbol.length > 0
        readonly property real glyph: avatar.metrics.statusSize
        width: glyph + 2
        height: glyph + 2
        radius: width / 2
        color: Theme.colors.deep
        x: avatar.size - width + avatar.metrics.statusOffset
        y: avatar.size - height + avatar.metrics.statusOffset
        KitSymbol {
            anchors.centerIn: parent
            symbol: avatar.metrics.statusSymbol
            size: Math.max(1, Math.round(parent.glyph))
            color: Theme.colors[avatar.metrics.statusColor]
        }
    }
}
