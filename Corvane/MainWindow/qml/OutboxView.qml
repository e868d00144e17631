// Each message is an OutboxRow.
// The Outbox page in the main window's middle column: every message the app still holds, with
// its state, Send Now, Reschedule, Edit and Discard…, and the discard question. The rows and every
// text come from OutboxModel; this file only lays them out.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.MainWindow

Rectangle {
    id: page
    required property var store
    objectName: "outboxView"
    color: Theme.colors.page
    readonly property alias windowTitle: outbox.windowTitle

    OutboxModel { id: outbox; store: page.store }

    // The send times read "Today" or "Tomorrow" after the clock moves on.
    Timer {
        interval: 60000
        repeat: true
        running: outbox.count > 0
        onTriggered: outbox.refresh()
    }

    function tintColor(name) {
        switch (name) {
        case "alert": return Theme.colors.alert
        case "accent": return Theme.colors.accent
        case "ink": return Theme.colors.ink
        default: return Theme.colors.inkSoft
        }
    }

    ListView {
        id: rows
        objectName: "outboxRows"
        anchors.fill: parent
        clip: true
        model: outbox
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        header: Column {
            width: rows.width
            Column {
                x: 20
                width: parent.width - 40
                topPadding: 20
                bottomPadding: 12
                spacing: 6
                Text {
                    objectName: "outboxTitle"
                    text: "Outbox"
                    font: Theme.font("largeTitle")
                    color: Theme.colors.ink
                }
                Text {
                    objectName: "outboxNote"
                    textFormat: Text.PlainText
                    width: parent.width
                    text: outbox.headerNote
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.colors.inkSoft
                    wrapMode: Text.Wrap
                    lineHeight: 1.15
                }
            }
            Column {
                visible: outbox.count === 0
                width: parent.width
                topPadding: 60
                spacing: 8
                KitSymbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "paperplane"
                    size: 28
                    color: Theme.colors.inkFaint
                }
                Text {
                    objectName: "outboxEmpty"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Nothing waiting to be sent."
                    font: Theme.stationery(16)
                    color: Theme.colors.inkSoft
                }
            }
        }

        delegate: Column {
            id: row
            required property int index
            required property string itemId
            required property string avatarName
            required property int ringIndex
            required property string subject
            required property string subjectTooltip
            required property string recipients
            required property var chips
            required property string note
            required property bool noteIsFailure
            required property bool sending
            objectName: "outboxRow"
            width: rows.width

            RowLayout {
                x: 20
                width: parent.width - 40
                spacing: 12
                Avatar {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 12
                    name: row.avatarName
                    size: 32
                    ring: row.ringIndex >= 0 ? Blocks.accountColor(row.ringIndex, Theme.dark) : undefined
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        objectName: "outboxSubject"
                        Layout.fillWidth: true
                        text: row.subject
                        font: Theme.stationery(15)
                        color: Theme.colors.ink
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        HoverHandler { id: subjectHover }
                        ToolTip.visible: subjectHover.hovered && row.subjectTooltip.length > 0
                        ToolTip.delay: 600
                        ToolTip.text: row.subjectTooltip
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "outboxRecipients"
                        Layout.fillWidth: true
                        text: row.recipients
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        color: Theme.colors.inkSoft
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        HoverHandler { id: recipientsHover }
                        ToolTip.visible: recipientsHover.hovered
                        ToolTip.delay: 600
                        ToolTip.text: row.recipients
                    }
                    Flow {
                        Layout.fillWidth: true
                        Layout.topMargin: 2
                        spacing: 6
                        Repeater {
                            model: row.chips
                            delegate: PaperChip {
                                required property var modelData
                                objectName: "outboxChip"
                                text: modelData.text
                                symbol: modelData.symbol
                                tint: page.tintColor(modelData.tint)
                                HoverHandler { id: chipHover }
                                ToolTip.visible: chipHover.hovered && modelData.tooltip.length > 0
                                ToolTip.delay: 400
                                ToolTip.text: modelData.tooltip
                            }
                        }
                    }
                    Text {
                        objectName: "outboxRowNote"
                        visible: row.note.length > 0
                        Layout.fillWidth: true
                        text: row.note
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: row.noteIsFailure ? Theme.colors.alert : Theme.colors.inkSoft
                    }
                    RowLayout {
                        spacing: 4
                        Layout.leftMargin: -6
                        // Nothing can be changed while the message is on its way.
                        opacity: row.sending ? 0.4 : 1
                        InkButton {
                            objectName: "outboxSendNow"
                            text: "Send Now"
                            enabled: !row.sending
                            onClicked: outbox.sendNow(row.itemId)
                        }
                        InkButton {
                            id: rescheduleButton
                            objectName: "outboxReschedule"
                            text: "Reschedule"
                            enabled: !row.sending
                            onClicked: {
                                const titles = outbox.rescheduleTitles()
                                // The menu keeps its ideal width: every entry shows whole.
                                let widest = 0
                                for (const title of titles) {
                                    choiceMetrics.text = title
                                    widest = Math.max(widest, choiceMetrics.advanceWidth)
                                }
                                rescheduleMenu.titles = titles
                                rescheduleMenu.width = Math.ceil(widest) + rescheduleMenu.leftPadding
                                                       + rescheduleMenu.rightPadding + 40
                                rescheduleMenu.popup(rescheduleButton, 0, rescheduleButton.height)
                            }
                            TextMetrics { id: choiceMetrics; font: rescheduleMenu.font }
                            Menu {
                                id: rescheduleMenu
                                property var titles: []
                                // A popup doesn't hand the window's palette to its items: both
                                // take the theme's colours themselves.
                                palette.window: Theme.colors.card
                                palette.windowText: Theme.colors.ink
                                palette.light: Theme.colors.card
                                palette.mid: Theme.colors.rule
                                palette.dark: Theme.colors.rule
                                palette.highlight: Theme.colors.accent
                                palette.highlightedText: "white"
                                Repeater {
                                    model: rescheduleMenu.titles
                                    delegate: MenuItem {
                                        required property string modelData
                                        required property int index
                                        objectName: "outboxRescheduleChoice"
                                        text: modelData
                                        palette.windowText: Theme.colors.ink
                                        palette.highlight: Theme.colors.accent
                                        palette.highlightedText: "white"
                                        onTriggered: outbox.reschedule(row.itemId, index)
                                    }
                                }
                            }
                        }
                        InkButton {
                            objectName: "outboxEdit"
                            text: "Edit"
                            enabled: !row.sending
                            onClicked: outbox.edit(row.itemId)
                        }
                        InkButton {
                            objectName: "outboxDiscard"
                            text: "Discard…"
                            enabled: !row.sending
                            contentItem: Text {
                                text: "Discard…"
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.weight: Font.Medium
                                color: Theme.colors.alert
                            }
                            onClicked: outbox.askDiscard(row.itemId)
                        }
                    }
                }
            }
            HairlineRule {
                x: 20
                width: parent.width - 20
            }
        }
    }

    AlertDialog {
        objectName: "outboxDiscardAlert"
        parent: Overlay.overlay
        title: outbox.discardTitle
        message: "It won't be sent. A copy saved in Drafts stays there."
        shown: outbox.discardShown
        choices: outbox.discardChoices
        onChosen: (index) => index === 0 ? outbox.discardMessage() : outbox.editInstead()
        onCancelled: outbox.closeDiscard()
    }
}
