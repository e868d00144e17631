// An onboarding symbol in the theme's icon colour, centred in a square, on a rounded tile when the
// theme has one. Decorative: the text beside it carries the meaning.
import QtQuick
import Corvane.Kit

Item {
    id: root
    required property QtObject theme
    property string systemImage
    property int glyphSize: 22
    property real size: 28

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        objectName: "iconTile"
        anchors.fill: parent
        visible: root.theme.hasIconTile
        radius: root.theme.iconTileRadius
        color: root.theme.iconTile
    }
    KitSymbol {
        anchors.centerIn: parent
        symbol: root.systemImage
        size: root.glyphSize
        color: root.theme.iconColor
    }
}
