// Also the command palette's keycaps (CommandKeycaps).
// A keyboard shortcut as a row of small key caps: pressed together (a chord, caps 2 apart) or one
// after another (`isSequence`, 4 apart). Spoken by key names: "Command K", "G then I".
// Usage: KeycapHint { keys: ["⌘", "K"] }  or  KeycapHint { text: "⇧⌘R" }  (one cap per character)
import QtQuick
import Corvane.Kit

Row {
    id: hint
    property var keys: []
    property bool isSequence: false
    property string text
    readonly property var caps: text.length > 0 ? Blocks.keysFromText(text) : keys

    spacing: isSequence ? 4 : 2
    Accessible.role: Accessible.StaticText
    Accessible.name: Blocks.keycapLabel(caps, isSequence)

    Repeater {
        // By count: a new text of as many keys rebinds the caps instead of building them again.
        model: hint.caps.length
        Rectangle {
            required property int index
            readonly property string modelData: hint.caps[index] ?? ""
            readonly property real padding: Blocks.keycapPadding(modelData)
            objectName: "keycap"
            width: Math.max(18, capText.implicitWidth + 2 * padding)
            height: Math.max(18, capText.implicitHeight)
            radius: 4
            color: Theme.colors.deep
            border.width: 1
            border.color: Theme.colors.rule
            antialiasing: true
            Text {
                textFormat: Text.PlainText
                id: capText
                objectName: "keycapText"
                anchors.centerIn: parent
                text: parent.modelData
                font: Theme.tokenFont("pillText")
                color: Theme.colors.inkSoft
            }
        }
    }
}
