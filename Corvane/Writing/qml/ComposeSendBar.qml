// The row at the bottom of a compose window: Send with its options menu, Send & Archive for a
// reply, the chips of the send time and the reminder, then the save status, Attach, Format, the
// Templates and Rewrite menus and Discard. In a narrow window the save status shortens first; then
// the menus, and after them the chips, show their symbols alone.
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

    readonly property bool hasSendAt: compose.sendAtText.length > 0
    readonly property bool hasReminder: compose.reminderText.length > 0
    // The width the chips and the menus may share: the row less the controls that never shorten,
    // the spacing between the shown controls and the least space between the bar's two halves.
    readonly property real fixedWidth: sendButton.implicitWidth + optionsButton.implicitWidth
                                       + (compose.isReply ? sendArchiveButton.implicitWidth : 0)
                                       + attachButton.implicitWidth + formatButton.implicitWidth
                                       + discardButton.implicitWidth
    readonly property int shownControls: 8 + (compose.isReply ? 1 : 0) + (hasSendAt || hasReminder ? 1 : 0)
    readonly property real groupsRoom: row.width - fixedWidth - row.spacing * (shownControls - 1) - 4
    readonly property real chipsFullWidth: (hasSendAt ? sendLaterChip.fullWidth : 0)
                                           + (hasReminder ? reminderChip.fullWidth : 0)
                                           + (hasSendAt && hasReminder ? chips.spacing : 0)
    readonly property real chipsCompactWidth: (hasSendAt ? sendLaterChip.compactWidth : 0)
                                              + (hasReminder ? reminderChip.compactWidth : 0)
                                              + (hasSendAt && hasReminder ? chips.spacing : 0)
    readonly property real toolsFullWidth: templatesButton.fullWidth
                                           + (compose.rewriteOffered ? rewriteButton.fullWidth + tools.spacing : 0)
    readonly property real toolsCompactWidth: templatesButton.compactWidth
                                              + (compose.rewriteOffered ? rewriteButton.compactWidth + tools.spacing : 0)
    readonly property var forms: compose.sendBarForms(groupsRoom, chipsFullWidth, chipsCompactWidth,
                                                      toolsFullWidth, toolsCompactWidth)
    // A menu as wide as its widest entry, so that no choice is cut short.
    function menuWidth(menu) {
        let widest = 200
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item && item.implicitWidth > widest) widest = item.implicitWidth
        }
        return widest + menu.leftPadding + menu.rightPadding
    }
    // What the save status may take.
    readonly property real saveRoom: groupsRoom - (forms.chipsFull ? chipsFullWidth : chipsCompactWidth)
                                     - (forms.toolsFull ? toolsFullWidth : toolsCompactWidth)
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
            id: sendButton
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
        // A small chevron in a frame that is clickable in full.
        AbstractButton {
            id: optionsButton
            objectName: "sendOptionsButton"
            implicitWidth: 18
            implicitHeight: 22
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Send Later, Remind Me If No Reply, Undo Send"
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: "Send options"
            contentItem: Item {
                KitSymbol {
                    anchors.centerIn: parent
                    symbol: "chevron.down"
                    size: 10
                    color: Theme.colors.inkSoft
                }
            }
            background: Rectangle {
                radius: 5
                color: Theme.colors.ink
                opacity: Blocks.quietFillOpacity(optionsButton.pressed, optionsButton.hovered)
            }
            onClicked: optionsMenu.popup(optionsButton, 0, optionsButton.height)
            Menu {
                id: optionsMenu
                objectName: "sendOptionsMenu"
                width: bar.menuWidth(optionsMenu)
                MenuSeparator { contentItem: Text { text: "Send Later"; font.pixelSize: 11; color: Theme.colors.inkFaint } }
                // The choices are worked out as the menu opens, and go under their heading.
                Instantiator {
                    model: optionsMenu.visible ? bar.compose.sendLaterChoices : []
                    delegate: MenuItem {
                        required property var modelData
                        required property int index
                        objectName: "sendLaterChoice"
                        text: modelData.title
                        icon.source: "image://symbol/" + modelData.symbol + "?color="
                                     + encodeURIComponent(Theme.colors.inkSoft.toString())
                        onTriggered: bar.compose.chooseSendLater(index)
                    }
                    onObjectAdded: (index, object) => optionsMenu.insertItem(1 + index, object)
                    onObjectRemoved: (index, object) => optionsMenu.removeItem(object)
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
            id: sendArchiveButton
            objectName: "sendArchiveButton"
            visible: bar.compose.isReply
            text: "Send & Archive"
            enabled: bar.compose.canSend
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Send, then archive the conversation (Ctrl+Shift+Return)"
            onClicked: bar.compose.send(true)
        }
        Row {
            id: chips
            objectName: "scheduleChips"
            visible: bar.hasSendAt || bar.hasReminder
            spacing: 8
            ComposeScheduleChip {
                id: sendLaterChip
                objectName: "sendLaterChip"
                faceName: "sendLaterChipLabel"
                visible: bar.hasSendAt
                full: bar.forms.chipsFull
                symbol: "clock"
                label: bar.compose.sendAtText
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
            ComposeScheduleChip {
                id: reminderChip
                objectName: "reminderChip"
                faceName: "reminderChipLabel"
                visible: bar.hasReminder
                full: bar.forms.chipsFull
                symbol: "bell"
                label: bar.compose.reminderText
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
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        AbstractButton {
            objectName: "saveDraftButton"
            enabled: !bar.compose.sending
            // A stop only while it shows its status: with none it has no width, and Tab would
            // rest on nothing to be seen (Ctrl+S saves all the same).
            focusPolicy: width > 0 ? Qt.StrongFocus : Qt.NoFocus
            // What the other controls leave, up to the text's own width: the save status shortens
            // before anything else in the bar.
            Layout.preferredWidth: Math.max(0, Math.min(saveStatus.implicitWidth, 200, bar.saveRoom))
            contentItem: Text {
                textFormat: Text.PlainText
                id: saveStatus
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
            id: attachButton
            objectName: "attachButton"
            symbol: "paperclip"
            size: 24
            enabled: !bar.compose.sending
            tooltip: "Attach Files (Ctrl+Shift+A) \u2014 or drop files onto the window"
            Accessible.name: "Attach files"
            onClicked: bar.compose.attach()
        }
        AbstractButton {
            id: formatButton
            objectName: "formatButton"
            implicitWidth: Math.max(24, formatLabel.implicitWidth + 8)
            implicitHeight: 24
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            enabled: !bar.compose.sending
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Format: " + bar.compose.formatName
            Accessible.name: "Format, " + bar.compose.formatName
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
            onClicked: {
                if (formatPopover.opened) {
                    formatPopover.close()
                    return
                }
                // Reached by Tab, the button hands the keys into the popover and takes them back as
                // it closes; a click leaves them in the body.
                formatPopover.takesKeys = activeFocus
                formatPopover.open()
            }
            ComposeFormatPopover {
                id: formatPopover
                compose: bar.compose
                x: formatButton.width - width
                y: -height - 8
                onClosed: if (takesKeys) formatButton.forceActiveFocus(Qt.TabFocusReason)
                onLinkRequested: {
                    close()
                    bar.compose.openLinkPopover()
                }
            }
        }
        Row {
            id: tools
            spacing: 8
            ComposeToolMenuButton {
                id: templatesButton
                objectName: "templatesButton"
                symbol: "doc.text"
                title: "Templates"
                full: bar.forms.toolsFull
                enabled: !bar.compose.sending
                tooltip: "Insert a template \u2014 or type ; and its name"
                Accessible.name: "Templates"
                onClicked: templatesMenu.open()
                Menu {
                    id: templatesMenu
                    objectName: "templatesMenu"
                    width: bar.menuWidth(templatesMenu)
                    // Above the button, its right edge on the button's, however many templates
                    // the menu gains as it opens.
                    x: templatesButton.width - width
                    y: -height - 4
                    MenuItem {
                        text: "No Templates Yet"
                        enabled: false
                        visible: bar.compose.templateNames.length === 0
                        height: visible ? implicitHeight : 0
                    }
                    // The store's templates as the menu opens, above the tip.
                    Instantiator {
                        model: templatesMenu.visible ? bar.compose.templateNames : []
                        delegate: MenuItem {
                            required property string modelData
                            required property int index
                            objectName: "templateChoice"
                            text: modelData
                            onTriggered: bar.compose.pickTemplate(index)
                        }
                        onObjectAdded: (index, object) => templatesMenu.insertItem(1 + index, object)
                        onObjectRemoved: (index, object) => templatesMenu.removeItem(object)
                    }
                    MenuSeparator {}
                    MenuItem { objectName: "templatesTip"; text: "Tip: type ; and a name in the message"; enabled: false }
                    MenuItem { text: "Edit Templates\u2026"; onTriggered: bar.compose.editTemplates() }
                }
            }
            ComposeToolMenuButton {
                id: rewriteButton
                objectName: "rewriteButton"
                visible: bar.compose.rewriteOffered
                symbol: "sparkles"
                title: bar.compose.rewriteTitle
                full: bar.forms.toolsFull
                enabled: !bar.compose.rewriting && !bar.compose.sending
                tooltip: "Rewrite your text with the AI provider you set up"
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
        }
        QuietIconButton {
            id: discardButton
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
