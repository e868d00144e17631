// The capsule button's body (SoftCapsuleButtonBody) is this control's face.
// The soft-glass pill button: `primary` (ink), `accent` (the theme's accent) or `secondary` (a
// neutral wash), in `small`, `regular` or `large`, with an optional keycap hint after the label.
// Hover lifts the colour, press shrinks the pill; a disabled pill fades and ignores the pointer.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Button {
    id: control
    property string prominence: "primary"
    property string size: "regular"
    // Empty: no keycap.
    property string keycap
    property bool hasKeycap: keycap.length > 0
    readonly property bool hovering: hovered && enabled
    readonly property var look: SoftGlass.capsule(prominence, size, Theme.dark, hovering, pressed, enabled)
    // Pressing goes in quickly and springs back on release; hover colours ease over the press
    // duration, also under reduced motion.
    readonly property var pressCurve: SoftGlass.curve(pressed ? "press" : "hover", SoftGlass.reduceMotion)
    readonly property var hoverCurve: SoftGlass.curve("press", false)

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    // Its ring is shaped to it; the window's ring leaves it alone.
    readonly property bool ownFocusRing: true
    padding: 0
    leftPadding: look.padding
    rightPadding: look.padding
    font.family: Theme.fontFamily
    font.pixelSize: Math.round(look.fontSize)
    font.weight: look.medium ? Font.Medium : Font.Normal
    implicitHeight: look.height
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    scale: look.scale
    opacity: look.opacity
    Behavior on scale { NumberAnimation { duration: control.pressCurve.duration; easing.type: control.pressCurve.easing } }
    Behavior on opacity { NumberAnimation { duration: control.pressCurve.duration; easing.type: control.pressCurve.easing } }

    contentItem: Row {
        spacing: 6
        Text {
            textFormat: Text.PlainText
            objectName: "capsuleLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.look.text
            elide: Text.ElideRight
            maximumLineCount: 1
            Behavior on color { ColorAnimation { duration: control.hoverCurve.duration } }
        }
        SoftKeycap {
            objectName: "capsuleKeycap"
            anchors.verticalCenter: parent.verticalCenter
            visible: control.hasKeycap
            symbol: control.keycap
            color: control.look.text
        }
    }

    background: Item {
        implicitHeight: control.look.height
        readonly property real radius: height / 2
        SoftShadowOnly {
            anchors.fill: parent
            radius: parent.radius
            shadow: control.look.shadow
            cutOut: false
        }
        Rectangle {
            objectName: "capsuleFace"
            anchors.fill: parent
            radius: parent.radius
            antialiasing: true
            // The tint the window's themed root passes down (the app palette's otherwise).
            readonly property color accent: control.palette.highlight
            color: control.look.hasFill ? control.look.fill
                                        : Qt.rgba(Math.min(1, accent.r + control.look.brighten),
                                                  Math.min(1, accent.g + control.look.brighten),
                                                  Math.min(1, accent.b + control.look.brighten), 1)
            border.width: control.look.hasOutline ? 1 : 0
            border.color: control.look.outline
            Behavior on color { ColorAnimation { duration: control.hoverCurve.duration } }
        }
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.alpha(Theme.colors.focusRing, 0.7)
            visible: control.visualFocus
        }
    }
}
