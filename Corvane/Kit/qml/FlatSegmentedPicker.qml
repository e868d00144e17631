// The flat segmented picker of settings panes: a framed row of segments, the chosen one raised.
// `options` are objects with `title` and `value` (and `accessibleName` where the title is an
// abbreviation); a tap on a segment emits `picked` with its
// value, and the owner sets `selection`. From the keyboard the picker is one Tab stop whose Left and
// Right keys pick the neighbouring segment. The chosen segment holds the keys, so that a screen
// reader says it, chosen, as the picker is reached and as the arrows pick another: the segments
// are radio buttons in a group named by the picker's name.
import QtQuick
import Corvane.Kit

Rectangle {
    id: picker
    property var options: []
    property var selection
    // The name each segment carries, for tests and the accessibility tree.
    property string segmentName: "segment"
    signal picked(var value)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: 26
    radius: 7
    color: Theme.tokens.sidebar
    border.width: 1
    border.color: Theme.tokens.separator
    Accessible.role: Accessible.Grouping

    function pickBeside(step) {
        const at = picker.options.findIndex(option => option.value === picker.selection)
        const next = at + step
        if (at >= 0 && next >= 0 && next < picker.options.length) picker.picked(picker.options[next].value)
    }

    // One Tab stop for the whole picker; Left and Right pick the segment beside the chosen one.
    FocusScope {
        anchors.fill: parent
        activeFocusOnTab: picker.enabled
        Keys.onLeftPressed: picker.pickBeside(-1)
        Keys.onRightPressed: picker.pickBeside(1)

        Row {
            id: segments
            anchors.centerIn: parent
            spacing: 2
            Repeater {
                model: picker.options
                Rectangle {
                    required property var modelData
                    readonly property bool chosen: picker.selection === modelData.value
                    focus: chosen
                    objectName: picker.segmentName
                    width: Math.max(64, label.implicitWidth + 20)
                    height: 22
                    radius: 5
                    color: chosen ? Theme.tokens.elevated : (hover.hovered ? Theme.alpha(Theme.tokens.text, 0.05) : "transparent")
                    border.width: chosen ? 1 : 0
                    border.color: chosen ? Theme.tokens.separator : "transparent"
                    Text {
                        textFormat: Text.PlainText
                        id: label
                        anchors.centerIn: parent
                        text: modelData.title
                        font: Theme.font(parent.chosen ? "headline" : "body")
                        color: Theme.colors.ink
                    }
                    HoverHandler { id: hover }
                    TapHandler { onTapped: picker.picked(modelData.value) }
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.accessibleName !== undefined ? modelData.accessibleName : modelData.title
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    Accessible.onPressAction: picker.picked(modelData.value)
                }
            }
        }
    }
}
