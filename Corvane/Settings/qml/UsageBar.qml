// The Storage pane's bar under an account: its cached bodies from the leading edge, its index
// after them, both against the pane's one scale (the model gives each part's fraction).
import QtQuick
import Corvane.Kit

Item {
    id: bar
    property real bodiesFraction: 0
    property real indexFraction: 0
    implicitHeight: 4
    Accessible.ignored: true

    Rectangle {
        id: track
        anchors.fill: parent
        radius: height / 2
        color: Theme.colors.rule
        clip: true
        Row {
            anchors.left: parent.left
            height: parent.height
            Rectangle { objectName: "usageBodies"; width: track.width * bar.bodiesFraction; height: track.height; color: Theme.colors.accent }
            Rectangle { objectName: "usageIndex"; width: track.width * bar.indexFraction; height: track.height; color: Theme.colors.inkFaint }
        }
    }
}
