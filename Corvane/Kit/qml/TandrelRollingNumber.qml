// A number in digits of one width whose new value rolls in, up or down with the change.
import QtQuick
import Corvane.Kit

Item {
    id: rolling
    property real value: 0
    property var format: function (v) { return String(v) }
    property font font: Theme.font("numeral")
    property color color: Theme.colors.ink
    property real previous: 0

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    clip: true

    onValueChanged: {
        old.text = current.text
        roll.direction = value >= previous ? 1 : -1
        previous = value
        roll.restart()
    }

    Text { id: old; textFormat: Text.PlainText; font: rolling.font; color: rolling.color; opacity: 0 }
    Text {
        textFormat: Text.PlainText
        id: current
        objectName: "rollingNumber"
        text: rolling.format(rolling.value)
        font: rolling.font
        color: rolling.color
    }
    ParallelAnimation {
        id: roll
        property int direction: 1
        NumberAnimation { target: current; property: "y"; from: roll.direction * current.height; to: 0
                          duration: Theme.motion.smooth.duration; easing.type: Easing.OutCubic }
        NumberAnimation { target: old; property: "y"; from: 0; to: -roll.direction * current.height
                          duration: Theme.motion.smooth.duration; easing.type: Easing.OutCubic }
        NumberAnimation { target: old; property: "opacity"; from: 1; to: 0; duration: Theme.motion.smooth.duration }
    }
}
