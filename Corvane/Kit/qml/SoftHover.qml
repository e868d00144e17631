// The hover modifier (SoftHoverModifier) as a wrapper; `effect` is one of SoftHoverEffect's cases.
// A pointer-hover response for what it holds: a slight lift (`lift`), a translucent wash of
// `radius` behind it (`fill`), or both (`liftAndFill`). Off while not `isEnabled`, also with the
// pointer inside; under reduced motion the wash stays and the lift goes.
import QtQuick
import Corvane.Kit

Item {
    id: root
    property string effect: "lift"
    property real liftScale: 1.02
    property real radius: 0
    property bool isEnabled: true
    default property alias content: holder.data
    readonly property bool active: hover.hovered && isEnabled
    readonly property var curve: SoftGlass.curve("hover", SoftGlass.reduceMotion)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    scale: active && effect !== "fill" ? SoftGlass.hoverScale(liftScale, SoftGlass.reduceMotion) : 1
    Behavior on scale { NumberAnimation { duration: root.curve.duration; easing.type: root.curve.easing } }

    HoverHandler { id: hover }
    Rectangle {
        objectName: "hoverFill"
        anchors.fill: parent
        radius: root.radius
        visible: root.effect !== "lift"
        color: SoftGlass.fill("hover", Theme.dark, SoftGlass.increasedContrast)
        opacity: root.active ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.curve.duration; easing.type: root.curve.easing } }
    }
    Item { id: holder; anchors.fill: parent }
}
