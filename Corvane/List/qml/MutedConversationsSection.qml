import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// The settings window's muted conversations: each with when it was muted, and Unmute.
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
        visible: section.muted.length === 0
        text: "No muted conversations. Replies to a muted conversation skip the inbox."
        color: Theme.colors.inkSoft
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    Repeater {
        model: section.muted
        delegate: RowLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 10
            KitSymbol { symbol: "bell"; size: 14; color: Theme.colors.inkFaint }
            Label { text: modelData.subject; elide: Text.ElideRight; color: Theme.colors.ink; Layout.fillWidth: true }
            Label { text: modelData.date; color: Theme.colors.inkFaint; font: Theme.font("footnote", true) }
            Button { objectName: "unmute"; text: "Unmute"; onClicked: list.unmute(modelData.id) }
        }
    }
}
