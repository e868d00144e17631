import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// The settings window's muted conversations: each with the day it was muted, and Unmute.
ColumnLayout {
    id: section
    objectName: "mutedConversations"
    required property var store
    spacing: 8
    MessageListController { id: list; store: section.store }
    property var muted: list.mutedConversations()
    Connections { target: list; function onChanged() { section.muted = list.mutedConversations() } }

    Label { text: "Muted Conversations"; font: Theme.font("title3"); color: Theme.colors.ink }
    Label {
        objectName: "mutedHint"
        visible: section.muted.length === 0
        text: "Press M on a conversation to mute it: new replies skip the inbox and don't notify."
        color: Theme.colors.inkSoft
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    Repeater {
        model: section.muted
        delegate: RowLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 8
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    objectName: "mutedSubject"
                    text: modelData.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.colors.ink
                    Layout.fillWidth: true
                    ToolTip.text: modelData.subject
                    ToolTip.visible: subjectHover.hovered && modelData.subject.length > 0
                    HoverHandler { id: subjectHover }
                }
                Label { textFormat: Text.PlainText; text: modelData.date; color: Theme.colors.inkSoft; font: Theme.font("caption") }
            }
            Button {
                objectName: "unmute"
                text: "Unmute"
                Accessible.name: "Unmute " + modelData.subject
                onClicked: list.unmute(modelData.id)
            }
        }
    }
}
