// The row at the bottom of a compose window: Send with its options menu, Send & Archive for a
// reply, the chips of the send time and the reminder, then the save status and Attach.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Rectangle {
    id: bar
    required property var compose
    color: Theme.colors.page
    implicitHeight: row.implicitHeight + 16
    HairlineEdge { edge: "top" }
    // The send-later and reminder pickers, opened from the options menu or a chip (and the
    // send-later one again when a send time passed while the window was open).
    ComposeSchedulePopover {
        objectName: "sendLaterPopover"
        anchor: optionsButton
        shown: bar.compose.showSendLater
        picker: bar.compose.sendLaterPicker
        title: "Send later"
        footerTitle: bar.compose.sendAtText.length > 0 ? "Send Now Instead" : ""
        onFooterClicked: { bar.compose.sendNowInstead(); bar.compose.showSendLater = false }
        onDismissed: bar.compose.showSendLater = false
    }
    ComposeSchedulePopover {
        objectName: "reminderPopover"
        anchor: optionsButton
        shown: bar.compose.showReminder
        picker: bar.compose.reminderPicker
        title: "Remind me if there's no reply by\u2026"
        footerTitle: bar.compose.followUpDays > 0 ? "No Reminder" : ""
        onFooterClicked: { bar.compose.setFollowUpDays(0); bar.compose.showReminder = false }
        onDismissed: bar.compose.showReminder = false
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8

        InkButton {
            objectName: "sendButton"
            prominent: true
            text: bar.compose.sendTitle
            enabled: bar.compose.canSend
            opacity: enabled ? (pressed ? 0.6 : 1) : 0.5
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: bar.compose.sendHelp
            Accessible.name: bar.compose.sendAccessibleName
            onClicked: bar.compose.send(false)
        }
        QuietIconButton {
            id: optionsButton
            objectName: "sendOptionsButton"
            symbol: "chevron.down"
            size: 22
            tooltip: "Send Later, Remind Me If No Reply, Undo Send"
            Accessible.name: "Send options"
            onClicked: optionsMenu.popup(optionsButton, 0, optionsButton.height)
            Menu {
                id: optionsMenu
                objectName: "sendOptionsMenu"
                MenuSeparator { contentItem: Text { text: "Send Later"; font.pixelSize: 11; color: Theme.colors.inkFaint } }
                Repeater {
                    model: optionsMenu.visible ? bar.compose.sendLaterChoices : []
                    delegate: MenuItem {
                        required property var modelData
                        required property int index
                        objectName: "sendLaterChoice"
                        text: modelData.title
                        onTriggered: bar.compose.chooseSendLater(index)
                    }
                }
                MenuItem {
                    objectName: "pickTimeItem"
                    text: "Pick a Time\u2026"
                    onTriggered: Qt.callLater(() => { bar.compose.showSendLater = true })
                }
                MenuItem {
                    text: "Send Now Instead"
                    visible: bar.compose.sendAtText.length > 0
                    height: visible ? implicitHeight : 0
                    onTriggered: bar.compose.sendNowInstead()
                }
                MenuSeparator { contentItem: Text { text: "Remind Me If No Reply"; font.pixelSize: 11; color: Theme.colors.inkFaint } }
                Repeater {
                    model: [{ title: "In 1 day", days: 1 }, { title: "In 3 days", days: 3 }, { title: "In 1 week", days: 7 }]
                    delegate: MenuItem {
                        required property var modelData
                        objectName: "reminderChoice"
                        text: modelData.title
                        checkable: true
                        checked: bar.compose.followUpDays === modelData.days
                        onTriggered: bar.compose.setFollowUpDays(checked ? modelData.days : 0)
                    }
                }
                MenuItem {
                    objectName: "pickDateItem"
                    text: "Pick a Date\u2026"
                    onTriggered: Qt.callLater(() => { bar.compose.showReminder = true })
                }
                MenuItem {
                    text: "No Reminder"
                    visible: bar.compose.followUpDays > 0
                    height: visible ? implicitHeight : 0
                    onTriggered: bar.compose.setFollowUpDays(0)
                }
                MenuSeparator {}
                MenuItem {
                    objectName: "undoSendItem"
                    text: bar.compose.undoSendTitle
                    onTriggered: bar.compose.openUndoSendSettings()
                }
            }
        }
        InkButton {
            objectName: "sendArchiveButton"
            visible: bar.compose.isReply
            text: "Send & Archive"
            enabled: bar.compose.canSend
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Send, then archive the conversation (Ctrl+Shift+Return)"
            onClicked: bar.compose.send(true)
        }
        AbstractButton {
            objectName: "sendLaterChip"
            visible: bar.compose.sendAtText.length > 0
            contentItem: PaperChip { objectName: "sendLaterChipLabel"; symbol: "clock"; text: bar.compose.sendAtText }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Sends " + bar.compose.sendAtText + ". Corvane keeps it in the Outbox and sends it while your computer is awake."
            Accessible.name: "Scheduled for " + bar.compose.sendAtText
            Accessible.description: "Change the time"
            onClicked: bar.compose.showSendLater = true
            TapHandler { acceptedButtons: Qt.RightButton; onTapped: sendLaterChipMenu.popup() }
            Menu {
                id: sendLaterChipMenu
                MenuItem { text: "Send Now Instead"; onTriggered: bar.compose.sendNowInstead() }
            }
        }
        AbstractButton {
            objectName: "reminderChip"
            visible: bar.compose.reminderText.length > 0
            contentItem: PaperChip { objectName: "reminderChipLabel"; symbol: "bell"; text: bar.compose.reminderText }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Reminds you if nobody replies within " + bar.compose.reminderText
            Accessible.name: "Reminder if no reply in " + bar.compose.reminderText
            Accessible.description: "Change the reminder"
            onClicked: bar.compose.showReminder = true
            TapHandler { acceptedButtons: Qt.RightButton; onTapped: reminderChipMenu.popup() }
            Menu {
                id: reminderChipMenu
                MenuItem { text: "No Reminder"; onTriggered: bar.compose.setFollowUpDays(0) }
            }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        AbstractButton {
            objectName: "saveDraftButton"
            enabled: !bar.compose.sending
            Layout.maximumWidth: 200
            contentItem: Text {
                objectName: "saveStatus"
                text: bar.compose.statusText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: bar.compose.statusFailed ? Theme.colors.alert : Theme.colors.inkFaint
                elide: Text.ElideRight
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Save to Drafts (Ctrl+S)"
            Accessible.name: "Save Draft"
            Accessible.description: bar.compose.statusText
            onClicked: bar.compose.saveDraft()
        }
        QuietIconButton {
            id: templatesButton
            objectName: "templatesButton"
            symbol: "doc.text"
            size: 24
            enabled: !bar.compose.sending
            tooltip: "Templates"
            Accessible.name: "Templates"
            onClicked: templatesMenu.popup(templatesButton, 0, -templatesMenu.implicitHeight)
            Menu {
                id: templatesMenu
                objectName: "templatesMenu"
                MenuItem {
                    text: "No Templates Yet"
                    enabled: false
                    visible: bar.compose.templateNames.length === 0
                    height: visible ? implicitHeight : 0
                }
                Repeater {
                    model: templatesMenu.visible ? bar.compose.templateNames : []
                    delegate: MenuItem {
                        required property string modelData
                        required property int index
                        objectName: "templateChoice"
                        text: modelData
                        onTriggered: bar.compose.pickTemplate(index)
                    }
                }
                MenuSeparator {}
                MenuItem { text: "Tip: type ; and a name in the message"; enabled: false }
                MenuItem { text: "Edit Templates\u2026"; onTriggered: bar.compose.editTemplates() }
            }
        }
        QuietIconButton {
            id: rewriteButton
            objectName: "rewriteButton"
            visible: bar.compose.rewriteOffered
            symbol: "sparkles"
            size: 24
            enabled: !bar.compose.rewriting && !bar.compose.sending
            opacity: bar.compose.rewriting ? 0.5 : 1
            tooltip: bar.compose.rewriting ? "Rewriting\u2026" : "Rewrite your text with the AI provider you set up"
            Accessible.name: bar.compose.rewriting ? "Rewriting" : "Rewrite"
            onClicked: rewriteMenu.popup(rewriteButton, 0, -rewriteMenu.implicitHeight)
            Menu {
                id: rewriteMenu
                objectName: "rewriteMenu"
                Repeater {
                    model: ["Make Shorter", "Make Friendlier", "Make More Formal", "Fix Spelling & Grammar"]
                    delegate: MenuItem {
                        required property string modelData
                        required property int index
                        objectName: "rewriteChoice"
                        text: modelData
                        onTriggered: bar.compose.rewrite(index)
                    }
                }
            }
        }
        AbstractButton {
            id: formatButton
            objectName: "formatButton"
            implicitWidth: Math.max(24, formatLabel.implicitWidth + 8)
            implicitHeight: 24
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            enabled: !bar.compose.sending
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Format"
            Accessible.name: "Format"
            contentItem: Text {
                id: formatLabel
                text: "Aa"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: bar.compose.formatIndex === 1 ? Theme.colors.inkSoft : Theme.colors.accent
            }
            background: Rectangle {
                radius: 6
                color: Theme.colors.ink
                opacity: Blocks.quietFillOpacity(formatButton.pressed, formatButton.hovered && formatButton.enabled)
            }
            onClicked: formatPopover.opened ? formatPopover.close() : formatPopover.open()
            ComposeFormatPopover {
                id: formatPopover
                compose: bar.compose
                x: formatButton.width - width
                y: -height - 8
                onLinkRequested: {
                    close()
                    bar.compose.openLinkPopover()
                }
            }
        }
        QuietIconButton {
            objectName: "attachButton"
            symbol: "paperclip"
            size: 24
            enabled: !bar.compose.sending
            tooltip: "Attach Files (Ctrl+Shift+A) \u2014 or drop files onto the window"
            Accessible.name: "Attach files"
            onClicked: bar.compose.attach()
        }
        QuietIconButton {
            objectName: "discardButton"
            symbol: "trash"
            size: 24
            enabled: !bar.compose.sending
            tooltip: "Discard (Ctrl+Shift+D)"
            Accessible.name: "Discard"
            onClicked: bar.compose.requestDiscard()
        }
    }
}
