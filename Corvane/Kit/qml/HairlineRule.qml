// A separator one device pixel thick on any screen, in `color` (the rule colour by default);
// `vertical` fixes its width, otherwise its height; the other side is the container's.
// Usage: HairlineRule { Layout.fillWidth: true }  or  HairlineRule { vertical: true; height: 20 }
import QtQuick
import QtQuick.Window
import Corvane.Kit

Rectangle {
    property bool vertical: false
    readonly property real thickness: Blocks.hairlineThickness(Screen.devicePixelRatio)

    implicitWidth: vertical ? thickness : 0
    implicitHeight: vertical ? 0 : thickness
    width: vertical ? thickness : implicitWidth
    height: vertical ? implicitHeight : thickness
    color: Theme.colors.rule
    Accessible.ignored: true
}
