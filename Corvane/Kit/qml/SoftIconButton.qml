// The icon button's body (SoftIconButtonBody) is this control's face.
// The soft-glass icon button: a symbol in a fixed square, drawn as a circle or, with a corner
// radius, a rounded square; a wash comes in on hover and press, and at rest when asked. Its label
// is what assistive technologies read and, unless turned off, its tooltip.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Button {
    id: control
    property string symbol
    property string label
    property bool showsHelp: true
    property real diameter: 28
    // Below 0: a circle.
    property real cornerRadius: -1
    property bool showsRestingFill: false
    readonly property bool hovering: hovered && enabled
    readonly property var look: SoftGlass.iconButton(diameter, cornerRadius, showsRestingFill, Theme.dark, hovering,
                                                     pressed, enabled)
    readonly property var pressCurve: SoftGlass.curve(pressed ? "press" : "hover", SoftGlass.reduceMotion)

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    // Its ring is shaped to it; the window's ring leaves it alone.
    readonly property bool ownFocusRing: true
    padding: 0
    implicitWidth: diameter
    implicitHeight: diameter
    scale: look.scale
    opacity: look.opacity
    Behavior on scale { NumberAnimation { duration: control.pressCurve.duration; easing.type: control.pressCurve.easing } }
    Accessible.name: label
    ToolTip.text: label
    ToolTip.visible: showsHelp && label.length > 0 && hovering
    ToolTip.delay: 700

    contentItem: Item {
        KitSymbol {
            anchors.centerIn: parent
            symbol: control.symbol
            size: SoftGlass.size.glyph
            color: control.look.foreground
        }
    }
    background: Item {
        implicitWidth: control.diameter
        implicitHeight: control.diameter
        Rectangle {
            objectName: "iconFace"
            anchors.fill: parent
            radius: control.look.radius
            antialiasing: true
            color: control.look.hasFill ? control.look.fill : "transparent"
            Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
        }
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -2
            radius: control.look.radius + 2
            color: "transparent"
            border.width: 2
            border.color: Theme.alpha(Theme.colors.focusRing, 0.7)
            visible: control.visualFocus
        }
    }
}
