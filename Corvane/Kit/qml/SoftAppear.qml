// The appear modifier (SoftAppearModifier) as a wrapper item.
// Shows what it holds the first time it appears: after `delay` seconds it fades in and grows from
// 96 % to full size about its centre (under reduced motion it only fades). Once shown it stays.
import QtQuick
import Corvane.Kit

Item {
    id: root
    property real delay: 0
    property bool shown: false
    default property alias content: holder.data
    readonly property var curve: SoftGlass.curve("appear", SoftGlass.reduceMotion)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: shown ? 1 : 0
    scale: shown ? 1 : SoftGlass.enterStartScale(SoftGlass.reduceMotion)
    Behavior on opacity { NumberAnimation { duration: root.curve.duration; easing.type: root.curve.easing } }
    Behavior on scale { NumberAnimation { duration: root.curve.duration; easing.type: root.curve.easing } }

    Item { id: holder; anchors.fill: parent }
    Timer {
        interval: Math.round(root.delay * 1000)
        running: !root.shown
        onTriggered: root.shown = true
    }
}
