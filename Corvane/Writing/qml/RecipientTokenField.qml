// One recipient line as tokens: each address a chip (marked when it isn't a usable recipient),
// then the text being typed; typed or pasted lists turn into chips at their commas, semicolons
// and line breaks. Suggestions for the typed text open under the field inside the window and
// take their keys from it. `line` is the line's text, addresses joined by ", ".
import QtQuick
import QtQuick.Controls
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
    Accessible.name: prompt.length > 0 ? prompt : qsTr("Recipients")

    RecipientFieldModel { id: tokens }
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
            // Beside the chips while it fits; a click anywhere in the field lands here.
            width: Math.min(flow.width, Math.max(160, implicitWidth + 24))
            height: 22
            focus: true
            verticalAlignment: TextInput.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.colors.ink
            selectByMouse: true
            Text {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.text.length === 0 && tokens.count === 0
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
        readonly property point origin: root.mapToItem(null, 0, root.height)
        visible: tokens.suggestions.length > 0 && input.activeFocus
        closePolicy: Popup.NoAutoClose
        focus: false
        padding: 4
        x: 0
        width: Math.min(360, Math.max(240, root.width))
        // Flipped above the field when the window has no room below it.
        y: (origin.y + implicitHeight + 4 <= (Window.height || 1e6)) ? root.height + 4 : -implicitHeight - 4
        background: Rectangle {
            color: Theme.flat.surface
            radius: 8
            border.color: Theme.flat.hairlineBorder
        }
        contentItem: ListView {
            implicitHeight: contentHeight
            interactive: false
            model: tokens.suggestions
            delegate: ItemDelegate {
                required property int index
                required property string modelData
                width: ListView.view.width
                height: 28
                highlighted: index === tokens.suggestionIndex
                text: modelData
                font.family: Theme.fontFamily
                font.pixelSize: 13
                onClicked: tokens.pick(index)
            }
        }
    }
}
