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
    // As many caps as its longest keys so far stay built, those past the keys hidden: a row whose
    // shortcut changes as one types rebinds its caps instead of deleting and building them all.
    property int built: 0
    onCapsChanged: built = Math.max(built, caps.length)
    Component.onCompleted: built = Math.max(built, caps.length)
    readonly property var caps: text.length > 0 ? Blocks.keysFromText(text) : keys
    // Read once for all the caps: each read of the theme's colours makes a script object of them all.
    readonly property color capFill: Theme.colors.deep
    readonly property color capRule: Theme.colors.rule
    readonly property color capInk: Theme.colors.inkSoft
    readonly property font capFont: Theme.tokenFont("pillText")

    spacing: isSequence ? 4 : 2
    Accessible.role: Accessible.StaticText
    Accessible.name: Blocks.keycapLabel(caps, isSequence)

    Repeater {
        model: hint.built
        Rectangle {
            required property int index
            readonly property string modelData: hint.caps[index] ?? ""
            visible: index < hint.caps.length
            readonly property real padding: Blocks.keycapPadding(modelData)
            objectName: "keycap"
            width: Math.max(18, capText.implicitWidth + 2 * padding)
            height: Math.max(18, capText.implicitHeight)
            radius: 4
            color: hint.capFill
            border.width: 1
            border.color: hint.capRule
            antialiasing: true
            Text {
                textFormat: Text.PlainText
                id: capText
                objectName: "keycapText"
                anchors.centerIn: parent
                text: parent.modelData
                font: hint.capFont
                color: hint.capInk
            }
        }
    }
}
