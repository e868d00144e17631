// The Inbox pane's "Muted Conversations" section: each muted conversation with the day it was
// muted and Unmute, or how to mute one. The search lands on the hint or the first row.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Settings

PrefSection {
    id: section
    objectName: "mutedConversations"
    required property var store
    header: "Muted Conversations"
    MutedConversationsModel { id: muted; store: section.store }

    PrefAnchor {
        setting: "mutedConversations"
        visible: muted.entries.length === 0
        Layout.fillWidth: true
        implicitWidth: 0
        implicitHeight: visible ? hint.implicitHeight : 0
        Text {
            id: hint
            objectName: "mutedHint"
            textFormat: Text.PlainText
            width: parent.width
            text: "Press M on a conversation to mute it: new replies skip the inbox and don't notify."
            font: Theme.font("body")
            color: Theme.colors.inkSoft
            wrapMode: Text.Wrap
        }
    }
    Repeater {
        model: muted.entries
        delegate: PrefAnchor {
            required property var modelData
            required property int index
            // Only the first row is where the search lands.
            setting: "mutedConversations"
            active: index === 0
            objectName: index === 0 ? "settingAnchor_mutedConversations" : "mutedRow"
            Layout.fillWidth: true
            implicitWidth: row.implicitWidth
            implicitHeight: row.implicitHeight
            RowLayout {
                id: row
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 8
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Layout.minimumWidth: 8
                    Text {
                        textFormat: Text.PlainText
                        objectName: "mutedSubject"
                        text: modelData.title
                        font: Theme.font("body")
                        color: Theme.colors.ink
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.fillWidth: true
                        ToolTip.text: modelData.subject
                        ToolTip.visible: subjectHover.hovered && modelData.subject.length > 0
                        HoverHandler { id: subjectHover }
                    }
                    Text { textFormat: Text.PlainText; text: modelData.date; color: Theme.colors.inkSoft; font: Theme.font("caption") }
                }
                TandrelButton {
                    objectName: "unmute"
                    kind: "quiet"
                    text: "Unmute"
                    Accessible.name: modelData.unmuteName
                    onClicked: muted.unmute(modelData.id)
                }
            }
        }
    }
}
