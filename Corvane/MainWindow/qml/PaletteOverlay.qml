import QtQuick
import Corvane.Kit

// A palette over the whole window: a soft ink backdrop whose click dismisses it, and the palette
// card 72 below the top. Fades in and out with the request that shows it.
Item {
    id: overlay
    property bool shown: false
    default property alias card: slot.data
    signal dismissed()
    anchors.fill: parent
    visible: opacity > 0
    // While it fades out it takes no clicks: the person's next click is meant for the window.
    enabled: shown
    opacity: shown ? 1 : 0
    Behavior on opacity { enabled: !Theme.reduceMotion; NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }

    Rectangle {
        anchors.fill: parent
        color: Theme.alpha(Theme.colors.ink, 0.1)
        Accessible.ignored: true
        MouseArea { anchors.fill: parent; onClicked: overlay.dismissed() }
    }
    Item {
        id: slot
        anchors.top: parent.top
        anchors.topMargin: 72
        anchors.horizontalCenter: parent.horizontalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
