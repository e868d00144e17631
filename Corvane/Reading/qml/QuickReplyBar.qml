// The reply ideas under the open message: "Reply", a chip per idea (its last paragraph; the
// tooltip holds the whole idea) and "More ideas" when the person's AI provider takes reply ideas.
// A picked idea goes into the docked reply when that reply answers the same message, else into a
// new reply window for that message.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Reading

Rectangle {
    id: bar
    required property var store
    // The docked reply box's model, which takes an idea for the message it answers.
    property var dockedReply: null
    readonly property QuickReplyBarModel model: ideas
    visible: ideas.shown
    implicitHeight: visible ? row.implicitHeight + 16 : 0
    color: Theme.colors.deep

    QuickReplyBarModel { id: ideas; store: bar.store }

    function use(text) {
        if (bar.dockedReply && bar.dockedReply.insertIdea(text, ideas.messageID)) return
        const fields = ideas.replyFields(text)
        if (Object.keys(fields).length > 0) appWindows.openCompose(fields)
    }

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
        spacing: 6
        Label {
            text: "Reply"
            font: Theme.tokenFont("sectionLabel")
            color: Theme.colors.inkFaint
        }
        Flickable {
            Layout.fillWidth: true
            implicitHeight: chips.implicitHeight
            contentWidth: chips.implicitWidth
            clip: true
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            Row {
                id: chips
                spacing: 6
                Repeater {
                    model: ideas.ideas
                    AbstractButton {
                        id: chip
                        required property var modelData
                        objectName: "replyIdea"
                        text: modelData.label
                        hoverEnabled: true
                        leftPadding: 10; rightPadding: 10; topPadding: 4; bottomPadding: 4
                        width: Math.min(implicitWidth, 320)
                        opacity: pressed ? 0.6 : 1
                        Accessible.role: Accessible.Button
                        // Named by its title; what it inserts is its description.
                        Accessible.name: modelData.label
                        Accessible.description: modelData.text
                        ToolTip.visible: hovered
                        ToolTip.text: modelData.text
                        ToolTip.delay: 500
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: chip.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            color: Theme.colors.ink
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: chip.hovered ? Qt.tint(Theme.colors.card, Theme.alpha(Theme.colors.accent, 0.06)) : Theme.colors.card
                            border.color: Theme.colors.rule
                            border.width: 0.75
                        }
                        onClicked: bar.use(modelData.text)
                    }
                }
            }
        }
        KitSymbol {
            visible: ideas.canAskForIdeas
            symbol: "sparkles"
            color: Theme.colors.accent
            size: 12
            opacity: ideas.thinking ? 0.5 : 1
            Layout.preferredWidth: 12; Layout.preferredHeight: 12
            Layout.rightMargin: -4
        }
        InkButton {
            objectName: "moreIdeasButton"
            visible: ideas.canAskForIdeas
            enabled: !ideas.thinking
            text: ideas.thinking ? "Thinking…" : "More ideas"
            ToolTip.visible: hovered
            ToolTip.text: ideas.ideasHelp
            onClicked: ideas.moreIdeas()
        }
    }
    HairlineEdge { edge: "top"; inset: 0 }
}
