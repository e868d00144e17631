// Shows what it holds the first time it comes on screen: after a delay that grows with `index`
// (up to the thirteenth item) it fades in while rising 10 points. Under reduced motion it is in
// place from the start.
import QtQuick
import Corvane.Kit

Item {
    id: root
    property int index: 0
    property bool shown: false
    default property alias content: holder.data
    readonly property bool settled: shown || Theme.reduceMotion

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: settled ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: Theme.motion.smooth.duration; easing.type: Easing.OutCubic } }

    Item {
        id: holder
        width: root.width
        height: root.height
        y: root.settled ? 0 : Theme.appearRise()
        Behavior on y { NumberAnimation { duration: Theme.motion.smooth.duration; easing.type: Easing.OutCubic } }
    }
    Timer {
        interval: Math.round(Theme.appearDelay(root.index) * 1000)
        running: !root.shown
        onTriggered: root.shown = true
    }
}
