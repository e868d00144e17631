// A conversation's layout: letters (one page or native rows) or chat bubbles, as two icon
// segments; the choice holds for every conversation.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Rectangle {
    id: picker
    required property var reader

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: 24
    radius: 6
    color: Theme.tokens.sidebar
    border.width: 1
    border.color: Theme.tokens.separator
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Conversation layout"

    Row {
        id: segments
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: [{ symbol: "doc.plaintext", help: "Letters", bubbles: false },
                    { symbol: "bubble.left.and.bubble.right", help: "Chat bubbles", bubbles: true }]
            Rectangle {
                required property var modelData
                readonly property bool chosen: picker.reader.bubbleConversation === modelData.bubbles
                // The segment's help, as tests and assistive technology read it.
                property string text: modelData.help
                objectName: "layoutSegment"
                width: 30
                height: 20
                radius: 4
                color: chosen ? Theme.tokens.elevated : (hover.hovered ? Theme.alpha(Theme.tokens.text, 0.05) : "transparent")
                border.width: chosen ? 1 : 0
                border.color: chosen ? Theme.tokens.separator : "transparent"
                KitSymbol {
                    anchors.centerIn: parent
                    symbol: modelData.symbol
                    size: 13
                    color: parent.chosen ? Theme.colors.ink : Theme.colors.inkSoft
                }
                HoverHandler { id: hover }
                TapHandler { onTapped: picker.reader.setBubbleConversation(modelData.bubbles) }
                ToolTip.visible: hover.hovered
                ToolTip.delay: 600
                ToolTip.text: modelData.help
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.help
                Accessible.checked: chosen
                Accessible.onPressAction: picker.reader.setBubbleConversation(modelData.bubbles)
            }
        }
    }
}
