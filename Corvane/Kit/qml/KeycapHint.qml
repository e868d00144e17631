// Also the command palette's keycaps (CommandKeycaps).
// A keyboard shortcut as a row of small key caps: pressed together (a chord, caps 2 apart) or one
// after another (`isSequence`, 4 apart). Spoken by key names: "Command K", "G then I".
// Usage: KeycapHint { keys: ["⌘", "K"] }  or  KeycapHint { text: "⇧⌘R" }  (one cap per character)
import QtQuick
import Corvane.Kit

Item {
    id: hint
    property var keys: []
    property bool isSequence: false
    property string text
    readonly property var caps: text.length > 0 ? Blocks.keysFromText(text) : keys
    // Read once for all the caps: each read of the theme's colours makes a script object of them all.
    readonly property color capFill: Theme.colors.deep
    readonly property color capRule: Theme.colors.rule
    readonly property color capInk: Theme.colors.inkSoft
    readonly property font capFont: Theme.tokenFont("pillText")
    // The caps drawn as one image (its size and address), not a rectangle and a text per cap: a
    // list rebinding its rows on every keystroke lays out and paints one item per shortcut.
    readonly property var strip: Blocks.keycapStrip(caps, isSequence, capFont, capFill, capRule, capInk)

    implicitWidth: strip.width
    implicitHeight: strip.height
    Accessible.role: Accessible.StaticText
    Accessible.name: Blocks.keycapLabel(caps, isSequence)

    Image {
        objectName: "keycaps"
        // The keys it shows, for what reads the view.
        readonly property string text: hint.caps.join(" ")
        anchors.fill: parent
        // Drawn at exactly the pixels it covers (Qt scales the source size by the screen's pixel
        // ratio), so the scene graph never scales it.
        sourceSize: Qt.size(hint.strip.width, hint.strip.height)
        source: hint.strip.source
        Accessible.ignored: true
    }
}
