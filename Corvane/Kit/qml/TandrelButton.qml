// The kit's button style (TandrelButtonStyle) and its body (TandrelButtonBody) in one control.
// The kit's flat button: `prominent` (solid accent, white text, soft shadow) or `quiet` (neutral
// fill, hairline border). Hovering washes or lightens the face, pressing shrinks it a little, a
// disabled button fades; keyboard focus draws the focus ring around it.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Button {
    id: control
    property string kind: "prominent"
    property color accent: Theme.flat.accent
    // A symbol before the text, in the text's colour; none by default.
    property string symbol: ""
    readonly property bool prominent: kind === "prominent"
    readonly property bool hoverWash: hovered && enabled

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    // One element to a screen reader, and it says when it can't act (Qt Quick's own says every
    // button is enabled).
    AccessibleElement.actions: []
    // Its ring is shaped to it; the window's ring leaves it alone.
    readonly property bool ownFocusRing: true
    font.family: Theme.fontFamily
    font.pixelSize: 13
    font.weight: Font.Medium
    leftPadding: symbol.length > 0 ? 34 : 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    opacity: enabled ? 1 : 0.45
    scale: pressed && !Theme.reduceMotion ? 0.97 : 1
    Behavior on scale {
        enabled: !Theme.reduceMotion
        NumberAnimation { duration: Theme.motion.snappy.duration; easing.type: Easing.OutBack; easing.overshoot: 1.1 }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.prominent ? "white" : Theme.colors.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    KitSymbol {
        visible: control.symbol.length > 0
        symbol: control.symbol
        size: 14
        color: control.prominent ? "white" : Theme.colors.ink
        x: 14
        anchors.verticalCenter: parent.verticalCenter
    }

    background: Item {
        implicitWidth: 64
        implicitHeight: 30

        KitShadow {
            anchors.fill: parent
            radius: 9
            active: control.prominent && control.enabled
        }
        Rectangle {
            anchors.fill: parent
            radius: 9
            color: control.prominent ? control.accent
                                     : (control.hoverWash ? Theme.flat.controlFillHovered : Theme.flat.controlFill)
            border.width: control.prominent ? 0 : 1
            border.color: control.prominent ? "transparent" : Theme.flat.hairlineBorder
            Rectangle {
                anchors.fill: parent
                radius: 9
                color: "white"
                opacity: control.prominent && control.hoverWash ? 0.1 : 0
            }
        }
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -3
            radius: 12
            color: "transparent"
            border.width: 2
            border.color: Theme.alpha(Theme.colors.focusRing, 0.7)
            visible: control.visualFocus
        }
    }
}
