// A coloured dot whose halo keeps growing from the dot's size to twice it while fading out, once
// every 1.4 s: a live or activity mark. Under reduced motion the halo sits still behind the dot.
import QtQuick
import Corvane.Kit

Item {
    id: pulse
    property color color: Theme.colors.success
    property real size: 8
    property bool on: false

    width: 2 * size
    height: 2 * size
    Accessible.ignored: true

    Rectangle {
        id: halo
        anchors.centerIn: parent
        width: 2 * pulse.size
        height: width
        radius: width / 2
        color: Theme.alpha(pulse.color, 0.35)
        scale: pulse.on ? 1 : 0.5
        opacity: pulse.on ? 0 : 0.9
    }
    Rectangle {
        anchors.centerIn: parent
        width: pulse.size
        height: width
        radius: width / 2
        color: pulse.color
    }
    ParallelAnimation {
        running: !Theme.reduceMotion && pulse.visible
        loops: Animation.Infinite
        NumberAnimation { target: halo; property: "scale"; from: 0.5; to: 1; duration: 1400; easing.type: Easing.OutCubic }
        NumberAnimation { target: halo; property: "opacity"; from: 0.9; to: 0; duration: 1400; easing.type: Easing.OutCubic }
    }
}
