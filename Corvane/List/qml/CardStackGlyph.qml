// Three cards stacked front over back; fanned out while the piles are open.
import QtQuick
import Corvane.Kit

Item {
    id: glyph
    property bool fanned: false
    property bool reduceMotion: false

    implicitWidth: 30
    implicitHeight: 22
    Accessible.ignored: true

    Repeater {
        // Back, middle, front.
        model: [
            { closedAngle: -6, openAngle: -14, closedX: -2, openX: -4, y: 1 },
            { closedAngle: 4, openAngle: 10, closedX: 2, openX: 4, y: 0 },
            { closedAngle: 0, openAngle: 0, closedX: 0, openX: 0, y: 0 }
        ]
        delegate: Rectangle {
            required property var modelData
            required property int index
            width: 22; height: 16; radius: 3
            x: (glyph.width - width) / 2 + (glyph.fanned ? modelData.openX : modelData.closedX)
            y: (glyph.height - height) / 2 + modelData.y
            rotation: glyph.fanned ? modelData.openAngle : modelData.closedAngle
            antialiasing: true
            color: Theme.colors.card
            border.width: 0.75
            border.color: Theme.colors.rule
            Behavior on rotation { enabled: !glyph.reduceMotion; NumberAnimation { duration: 380; easing.type: Easing.OutQuad } }
            Behavior on x { enabled: !glyph.reduceMotion; NumberAnimation { duration: 380; easing.type: Easing.OutQuad } }
            // The front card's three lines.
            Column {
                visible: index === 2
                anchors.centerIn: parent
                spacing: 2
                Repeater {
                    model: 3
                    Rectangle { width: 12; height: 1.5; radius: 0.75; color: Theme.colors.rule }
                }
            }
        }
    }
}
