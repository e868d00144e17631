import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// A palette's query row: its symbol, the text field that carries the palette's keys (the arrows
// move the highlight, Return runs it, Escape closes) and the "esc" keycap. Each move of the
// highlight is said while the field keeps the keys: `keyboardPalette` (a KeyboardPalette) names the row.
RowLayout {
    id: row
    property string symbol
    property alias placeholder: field.placeholderText
    property alias text: field.text
    property alias field: field
    property string accessibleName
    // How the field is worked, told to a screen reader after its prompt.
    property string accessibleHint
    property var keyboardPalette: null
    signal edited(string text)
    signal moved(int delta)
    signal submitted()
    signal escaped()
    spacing: 10
    Layout.fillWidth: true
    Layout.leftMargin: 16
    Layout.rightMargin: 16
    Layout.topMargin: 12
    Layout.bottomMargin: 12

    KitSymbol { Layout.preferredWidth: size; Layout.preferredHeight: size; symbol: row.symbol; size: 16; color: Theme.colors.inkSoft; Accessible.ignored: true }
    TextField {
        id: field
        objectName: "paletteField"
        Layout.fillWidth: true
        font.family: Theme.font("title3").family
        font.pixelSize: 17
        color: Theme.colors.ink
        placeholderTextColor: Theme.colors.inkFaint
        selectByMouse: true
        background: null
        // The palette around it is its frame: the field holds the keys while the palette shows.
        readonly property bool ownFocusRing: true
        leftPadding: 0
        Accessible.name: row.accessibleName
        accessibleDescription: [accessiblePrompt, row.accessibleHint].filter((part) => part.length > 0).join(" ")
        onTextEdited: row.edited(text)
        Keys.onUpPressed: row.moved(-1)
        Keys.onDownPressed: row.moved(1)
        Keys.onEscapePressed: row.escaped()
        // The palette is one stop: Tab would take the keys to the window behind it, where Escape
        // no longer closes it.
        Keys.onTabPressed: (event) => event.accepted = true
        Keys.onBacktabPressed: (event) => event.accepted = true
        Keys.onReturnPressed: row.submitted()
        Keys.onEnterPressed: row.submitted()
    }
    KeycapHint { keys: ["esc"]; Accessible.ignored: true }
    Announcer {
        id: moveAnnouncer
        objectName: "paletteMoveAnnouncement"
        Connections {
            target: row.keyboardPalette
            function onMoved(spoken) { moveAnnouncer.say(spoken) }
        }
    }
}
