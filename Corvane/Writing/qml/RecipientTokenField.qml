// The recipient field (RecipientField) with its suggestion panel (SuggestionPanel) and list
// (SuggestionList).
// One recipient line as tokens: each address a chip (marked when it isn't a usable recipient),
// then the text being typed; typed or pasted lists turn into chips at their commas, semicolons
// and line breaks. Suggestions for the typed text open under the field inside the window and
// take their keys from it. `line` is the line's text, addresses joined by ", ".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Writing

FocusScope {
    id: root
    property alias line: tokens.line
    property alias store: tokens.store
    // The line with what is still being typed: what the message takes.
    readonly property string text: tokens.lineWithTyped
    property string prompt: ""
    readonly property RecipientFieldModel model: tokens
    implicitHeight: Math.max(22, flow.implicitHeight)
    // What a screen reader calls the field ("To", "Cc"); the typing line carries it, the scope
    // itself is left out so the line and the chips are met directly.
    property string label: prompt.length > 0 ? prompt : qsTr("Recipients")
    // The prompt shows, and is heard, only while the line holds nothing.
    readonly property bool promptShown: input.text.length === 0 && tokens.count === 0
    Accessible.ignored: true

    RecipientFieldModel { id: tokens }
    // New chips are said while the field has the keys: the typed text leaves the field, and a
    // screen reader hears nothing else. What the field turns into a chip as the keys leave it goes
    // unsaid, after the person has moved on.
    Announcer {
        id: chipAnnouncer
        objectName: "recipientChipAnnouncement"
        Connections {
            target: tokens
            function onAdded(spoken) { if (input.activeFocus) chipAnnouncer.say(spoken) }
        }
    }
    TapHandler { onTapped: input.forceActiveFocus() }

    Flow {
        id: flow
        width: parent.width
        spacing: 4
        Repeater {
            model: tokens
            delegate: Rectangle {
                required property int index
                required property string name
                required property string tokenText
                required property bool bad
                height: 22
                width: chipLabel.implicitWidth + 16
                radius: bad ? 3 : 11
                color: bad ? "transparent" : Theme.alpha(Theme.colors.accent, 0.14)
                border.color: bad ? Theme.colors.alert : "transparent"
                Accessible.name: tokenText
                Text {
                    textFormat: Text.PlainText
                    id: chipLabel
                    anchors.centerIn: parent
                    text: name
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: bad ? Theme.colors.alert : Theme.colors.ink
                }
                TapHandler { onDoubleTapped: { tokens.removeToken(index); input.text = tokenText; input.forceActiveFocus() } }
            }
        }
        TextInput {
            id: input
            objectName: "recipientInput"
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            Accessible.description: root.promptShown ? root.prompt : ""
            // The focus ring goes round the whole line, chips and all.
            readonly property Item focusRingItem: root
            // Beside the chips while it fits; a click anywhere in the field lands here.
            width: Math.min(flow.width, Math.max(160, implicitWidth + 24))
            height: 22
            focus: true
            activeFocusOnTab: true
            verticalAlignment: TextInput.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.colors.ink
            selectByMouse: true
            Text {
                textFormat: Text.PlainText
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: root.promptShown
                text: root.prompt
                font: input.font
                color: Theme.colors.inkFaint
            }
            onTextEdited: tokens.typed = text
            Connections {
                target: tokens
                function onTypedChanged() { if (input.text !== tokens.typed) input.text = tokens.typed }
            }
            Keys.onPressed: (event) => { event.accepted = tokens.handleKey(event.key) }
            onActiveFocusChanged: activeFocus ? tokens.refreshPeople() : tokens.commitTyped()
        }
    }

    Popup {
        id: suggestionPopup
        objectName: "recipientSuggestions"
        readonly property real top: root.mapToItem(null, 0, 0).y
        readonly property real windowHeight: root.Window.height || 1e6
        visible: tokens.suggestions.length > 0 && input.activeFocus
        closePolicy: Popup.NoAutoClose
        focus: false
        padding: 4
        x: -4
        width: Math.max(320, root.width)
        // Under the field; above it when the window has no room below, and kept inside the
        // window when there is room on neither side.
        y: top + root.height + 4 + implicitHeight <= windowHeight ? root.height + 4
           : top - implicitHeight - 4 >= 0 ? -implicitHeight - 4
           : Math.max(-top, windowHeight - top - implicitHeight - 4)
        background: Rectangle {
            color: Theme.colors.card
            radius: 8
            border.color: Theme.colors.rule
            border.width: 1
        }
        contentItem: ListView {
            implicitHeight: contentHeight
            interactive: false
            Accessible.role: Accessible.List
            Accessible.name: "Suggestions"
            model: tokens.suggestionRows.slice(0, 6)
            delegate: Item {
                id: row
                required property int index
                required property var modelData
                readonly property bool current: index === tokens.suggestionIndex
                objectName: "recipientSuggestion"
                width: ListView.view.width
                height: 40
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.detail.length > 0 ? modelData.title + ", " + modelData.detail : modelData.title
                Accessible.selected: current
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: row.current ? Theme.colors.accentWash : "transparent"
                }
                RowLayout {
                    anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
                    spacing: 8
                    Avatar { name: row.modelData.title; email: row.modelData.email; size: 24 }
                    ColumnLayout {
                        spacing: 1
                        Layout.fillWidth: true
                        Text {
                            textFormat: Text.PlainText
                            text: row.modelData.title
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: Theme.colors.ink
                            Layout.fillWidth: true
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: row.modelData.detail.length > 0
                            text: row.modelData.detail
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            color: Theme.colors.inkSoft
                            Layout.fillWidth: true
                        }
                    }
                    Rectangle {
                        visible: row.modelData.colorIndex >= 0
                        width: 7; height: 7; radius: 3.5
                        color: visible ? Blocks.accountColor(row.modelData.colorIndex, Theme.dark) : "transparent"
                        Accessible.ignored: true
                        Layout.leftMargin: 6
                    }
                }
                HoverHandler { onHoveredChanged: if (hovered) tokens.highlight(row.index) }
                TapHandler { onTapped: tokens.pick(row.index) }
            }
        }
    }
}
