// A check mark that pops in each time `trigger` changes and fades again 1.2 s later: a
// confirmation flourish. Each change schedules its own fade.
import QtQuick
import Corvane.Kit

Item {
    id: pop
    property int trigger: 0
    property color color: Theme.colors.success
    property bool shown: false

    implicitWidth: 18
    implicitHeight: 18
    Accessible.ignored: true

    // The first value, set while the view is made, is no change.
    property bool ready: false
    Component.onCompleted: ready = true
    onTriggerChanged: {
        if (!ready) return
        shown = true
        hide.createObject(pop)
    }

    Component {
        id: hide
        Timer {
            interval: 1200
            running: true
            onTriggered: { pop.shown = false; destroy() }
        }
    }

    KitSymbol {
        objectName: "checkMark"
        anchors.centerIn: parent
        symbol: "checkmark.circle.fill"
        size: 18
        color: pop.color
        scale: pop.shown ? 1 : 0.2
        opacity: pop.shown ? 1 : 0
        Behavior on scale {
            enabled: !Theme.reduceMotion
            NumberAnimation { duration: pop.shown ? Theme.motion.bouncy.duration : Theme.motion.smooth.duration
                              easing.type: pop.shown ? Easing.OutBack : Easing.OutCubic }
        }
        Behavior on opacity {
            enabled: !Theme.reduceMotion
            NumberAnimation { duration: Theme.motion.smooth.duration }
        }
    }
}
