// What it holds comes and goes with `present`: it fades in growing from 96 %, and fades out
// shrinking to 97 %, about its centre; under reduced motion it only fades. The caller picks the
// curves (SoftGlass.curve maps) for each way.
import QtQuick
import Corvane.Kit

Item {
    id: root
    property bool present: true
    property var insertCurve: SoftGlass.curve("appear", SoftGlass.reduceMotion)
    property var removeCurve: SoftGlass.curve("dismiss", SoftGlass.reduceMotion)
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    // Gone from the tree once faded out, as a removed view is.
    visible: opacity > 0

    Item { id: holder; anchors.fill: parent }

    onPresentChanged: {
        (present ? removing : inserting).stop();
        (present ? inserting : removing).start();
    }
    ParallelAnimation {
        id: inserting
        NumberAnimation {
            target: root; property: "opacity"; to: 1
            duration: root.insertCurve.duration; easing.type: root.insertCurve.easing
        }
        NumberAnimation {
            target: holder; property: "scale"
            from: SoftGlass.enterStartScale(SoftGlass.reduceMotion); to: 1
            duration: root.insertCurve.duration; easing.type: root.insertCurve.easing
        }
    }
    ParallelAnimation {
        id: removing
        NumberAnimation {
            target: root; property: "opacity"; to: 0
            duration: root.removeCurve.duration; easing.type: root.removeCurve.easing
        }
        NumberAnimation {
            target: holder; property: "scale"
            to: SoftGlass.reduceMotion ? 1 : SoftGlass.motion.dismissScale
            duration: root.removeCurve.duration; easing.type: root.removeCurve.easing
        }
    }
    Component.onCompleted: if (!present) opacity = 0
}
