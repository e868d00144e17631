// A white or dark-grey rounded panel with a hairline border and a soft shadow; a card that
// `lifts` rises 2 pixels and darkens its border under the pointer.
import QtQuick
import Corvane.Kit

Item {
    id: card
    property bool lifts: true
    property real padding: 16
    default property alias content: holder.data
    readonly property bool lifted: hover.hovered && lifts

    implicitWidth: holder.implicitWidth + 2 * padding
    implicitHeight: holder.implicitHeight + 2 * padding
    transform: Translate {
        y: card.lifted && !Theme.reduceMotion ? -2 : 0
        Behavior on y {
            enabled: !Theme.reduceMotion
            NumberAnimation { duration: Theme.motion.snappy.duration; easing.type: Easing.OutCubic }
        }
    }

    HoverHandler { id: hover; enabled: card.lifts }
    KitShadow { anchors.fill: parent; radius: 18 }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Theme.flat.surface
        border.width: 1
        border.color: card.lifted ? Theme.flat.hairlineHoverBorder : Theme.flat.hairlineBorder
    }
    Item {
        id: holder
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        height: card.height - 2 * card.padding
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
