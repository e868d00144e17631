// The reply box under the open message: a card with the recipients row (a chip that opens the
// To, Cc and Bcc editor with Reply All, and the From picker when there is a choice), the growing
// body editor, the attached files, the save status and the send, open-in-window and discard
// actions. Files dropped on the card go into a rich body as images, or are attached. Everything
// it shows comes from its DockedReplyModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Writing

Rectangle {
    id: box
    required property var store
    readonly property DockedReplyModel model: reply
    // The reader lets the box stand only where its quick reply bar does (never under a draft).
    property bool allowed: true
    visible: allowed && reply.available
    implicitHeight: visible ? column.implicitHeight + 20 : 0
    color: Theme.flat.surface
    radius: 10
    border.color: dropArea.containsDrag ? Theme.colors.accent : Theme.flat.hairlineBorder
    Accessible.role: Accessible.Grouping
    Accessible.name: reply.placeholder.replace(/\u2026/g, "")
    // Escape from the body or a control of the box hands the keys back to the window (its popups
    // take their own Escape first), and so does a reply sent: the next key is the list's, not the
    // empty box's.
    signal escaped()
    Keys.onEscapePressed: box.escaped()
    // The controls that show only while the box is expanded are Tab stops only while it stays
    // so without the focus: shown because the body took the keys, they would be there for a
    // Shift+Tab out of the body and gone for a Tab into it, so the two would not retrace each
    // other (and a stop left would hide under the focus).
    readonly property bool expandedStops: reply.filled

    DockedReplyModel {
        id: reply
        store: box.store
        onFocusRequested: body.textArea.forceActiveFocus()
        onSent: box.escaped()
    }
    onVisibleChanged: reply.setOnScreen(visible)
    Component.onCompleted: reply.setOnScreen(visible)

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
        spacing: 6

        // The reply answers an earlier message of the conversation: a click shows that message.
        AbstractButton {
            objectName: "dockedReplyTarget"
            visible: reply.targetChip.length > 0
            Layout.fillWidth: true
            hoverEnabled: true
            focusPolicy: box.expandedStops ? Qt.TabFocus : Qt.NoFocus
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "This reply answers an earlier message in the conversation"
            Accessible.name: reply.targetChip
            contentItem: Row {
                spacing: 4
                KitSymbol { symbol: "arrowshape.turn.up.left"; size: 11; color: Theme.colors.inkSoft; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    textFormat: Text.PlainText
                    text: reply.targetChip
                    elide: Text.ElideMiddle
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Theme.colors.inkSoft
                }
            }
            onClicked: reply.showReplyTarget()
        }

        RowLayout {
            Layout.fillWidth: true
            // Kept while its editor or the From list is open: their fields take the focus from
            // the body.
            visible: reply.expanded || recipientsPopup.opened || (reply.from !== null && reply.from.shown)
            spacing: 8
            AbstractButton {
                id: recipientsChip
                objectName: "dockedReplyRecipients"
                hoverEnabled: true
                focusPolicy: box.expandedStops ? Qt.TabFocus : Qt.NoFocus
                contentItem: PaperChip { objectName: "dockedReplyRecipientSummary"; symbol: "person"; text: reply.recipientSummary; tint: Theme.colors.inkSoft }
                ToolTip.visible: hovered && reply.recipientHelp.length > 0
                ToolTip.delay: 600
                ToolTip.text: reply.recipientHelp
                Accessible.name: "Recipients: " + reply.recipientSummary
                Accessible.description: "Edit recipients"
                onClicked: recipientsPopup.opened ? recipientsPopup.close() : recipientsPopup.open()

                Popup {
                    id: recipientsPopup
                    objectName: "dockedReplyRecipientsEditor"
                    y: recipientsChip.height + 6
                    // Below the chip when it fits in the window, else above it.
                    onAboutToShow: {
                        const below = recipientsChip.mapToItem(null, 0, recipientsChip.height).y
                        const room = (recipientsChip.Window.height || 0) - below
                        y = room >= implicitHeight + 12 ? recipientsChip.height + 6 : -implicitHeight - 6
                    }
                    width: 380
                    padding: 12
                    background: Rectangle {
                        radius: 8
                        color: Theme.flat.surface
                        border.color: Theme.flat.hairlineBorder
                    }
                    contentItem: ColumnLayout {
                        spacing: 8
                        DockedReplyRecipientRow { store: box.store; label: "To"; line: reply.to; onEdited: (text) => reply.to = text }
                        DockedReplyRecipientRow { store: box.store; label: "Cc"; line: reply.cc; onEdited: (text) => reply.cc = text }
                        DockedReplyRecipientRow { store: box.store; label: "Bcc"; line: reply.bcc; onEdited: (text) => reply.bcc = text }
                        CheckBox {
                            objectName: "dockedReplyAll"
                            text: "Reply All"
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            checked: reply.replyAll
                            onToggled: reply.replyAll = checked
                        }
                    }
                }
            }
            Item { Layout.fillWidth: true }
            OnDemandLoader {
                objectName: "dockedReplyFrom"
                active: reply.showsFromPicker && reply.from !== null
                visible: active
                Layout.maximumWidth: 260
                file: "ComposeFromPicker.qml"
                properties: ({ model: Qt.binding(() => reply.from), compact: true, tabStop: Qt.binding(() => box.expandedStops) })
            }
        }

        ComposeBodyEditor {
            id: body
            objectName: "dockedReplyBody"
            Layout.fillWidth: true
            controller: reply.editor
            growing: true
            // A short reply: Tab moves on.
            textArea.tabTypes: false
            placeholderText: reply.placeholder
            // The box grows with its text in a short ease-out, at once under Reduce Motion.
            Layout.preferredHeight: implicitHeight
            Behavior on Layout.preferredHeight {
                enabled: !Theme.reduceMotion
                NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
            }
        }

        // What stopped the last send: a file the text mentions but nothing attached, or the
        // recipients.
        ErrorBanner {
            objectName: "dockedReplyBanner"
            visible: reply.bannerKind.length > 0
            Layout.fillWidth: true
            message: reply.bannerText
            actionTitle: reply.bannerKind === "attachment" ? "Send Anyway" : "Edit"
            action: reply.bannerKind === "attachment" ? () => reply.sendAnyway() : () => recipientsPopup.open()
            secondaryTitle: reply.bannerKind === "attachment" ? "Attach\u2026" : ""
            secondaryAction: reply.bannerKind === "attachment" ? () => reply.chooseFiles() : null
            dismiss: () => reply.dismissBanner()
        }

        // The bottom bar: the signature the send adds, the attachments (files removable; inline
        // images leave with their place in the body), the save status and the box's actions.
        RowLayout {
            Layout.fillWidth: true
            visible: reply.expanded
            spacing: 8
            Text {
                textFormat: Text.PlainText
                objectName: "dockedReplySignatureNote"
                visible: reply.signatureNote.length > 0
                text: reply.signatureNote
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: Theme.colors.inkFaint
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                Layout.minimumWidth: 0
                Accessible.name: "Signature added when you send: " + text
                HoverHandler { id: noteHover }
                ToolTip.visible: noteHover.hovered
                ToolTip.delay: 600
                ToolTip.text: "Signature, added when you send"
            }
            Repeater {
                model: reply.attachmentChips
                delegate: RowLayout {
                    required property int index
                    required property var modelData
                    spacing: 2
                    PaperAttachmentChip { name: modelData.name; style: "row" }
                    QuietIconButton {
                        visible: modelData.removable
                        symbol: "xmark"
                        size: 16
                        tint: Theme.colors.inkFaint
                        tooltip: "Remove " + modelData.name
                        Accessible.name: tooltip
                        onClicked: reply.removeAttachment(index)
                    }
                }
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            Text {
                textFormat: Text.PlainText
                visible: reply.status.length > 0
                text: reply.status
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: Theme.colors.inkFaint
            }
            QuietIconButton {
                objectName: "dockedReplyAttach"
                focusPolicy: box.expandedStops ? Qt.TabFocus : Qt.NoFocus
                symbol: "paperclip"
                size: 24
                tooltip: "Attach Files"
                Accessible.name: "Attach files"
                onClicked: reply.chooseFiles()
            }
            QuietIconButton {
                id: openInWindow
                objectName: "dockedReplyOpenInWindow"
                focusPolicy: box.expandedStops ? Qt.TabFocus : Qt.NoFocus
                symbol: "arrow.up.left.and.arrow.down.right"
                size: 24
                enabled: reply.available
                tooltip: "Open in a Compose Window (Ctrl+Shift+P)"
                Accessible.name: "Open in a compose window"
                onClicked: appWindows.openCompose(reply.handOff())
            }
            QuietIconButton {
                objectName: "dockedReplyDiscard"
                focusPolicy: box.expandedStops ? Qt.TabFocus : Qt.NoFocus
                symbol: "trash"
                size: 24
                enabled: reply.canDiscard
                tooltip: "Discard Reply"
                Accessible.name: "Discard reply"
                onClicked: reply.discard()
            }
            InkButton {
                objectName: "dockedReplySendArchive"
                focusPolicy: box.expandedStops ? Qt.StrongFocus : Qt.ClickFocus
                text: "Send & Archive"
                enabled: reply.canSend
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Send, then archive the conversation (Ctrl+Shift+Return)"
                onClicked: reply.send(true)
            }
            InkButton {
                objectName: "dockedReplySend"
                focusPolicy: box.expandedStops ? Qt.StrongFocus : Qt.ClickFocus
                text: qsTr("Send")
                prominent: true
                enabled: reply.canSend
                opacity: enabled ? 1 : 0.5
                Accessible.name: "Send reply"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Send (Ctrl+Return)"
                onClicked: reply.send(false)
            }
        }
    }

    Shortcut {
        sequence: "Ctrl+Shift+P"
        enabled: box.visible && reply.available && reply.expanded
        onActivated: openInWindow.clicked()
    }

    // Why a send stopped, said to assistive technologies.
    Announcer {
        id: announcer
        objectName: "dockedReplyAnnouncement"
        Connections {
            target: reply
            function onAnnounced() { announcer.say(reply.announcement) }
        }
    }

    // What went wrong with a send, an attachment or an image, over the window until OK.
    Dialog {
        id: errorAlert
        objectName: "dockedReplyError"
        parent: Overlay.overlay
        modal: true
        closePolicy: Popup.CloseOnEscape
        anchors.centerIn: parent
        width: Math.min(420, (parent ? parent.width : 460) - 40)
        padding: 20
        visible: reply.error.length > 0
        onClosed: reply.clearError()
        background: Rectangle {
            radius: 10
            color: Theme.colors.card
            border.color: Theme.colors.rule
        }
        header: Label {
            text: "Couldn't send"
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.colors.ink
            leftPadding: 20
            rightPadding: 20
            topPadding: 20
        }
        contentItem: Label {
            textFormat: Text.PlainText
            objectName: "dockedReplyErrorMessage"
            text: reply.error
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.colors.inkSoft
        }
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            InkButton {
                objectName: "dockedReplyErrorOK"
                text: "OK"
                prominent: true
                Layout.rightMargin: 20
                Layout.bottomMargin: 16
                onClicked: reply.clearError()
            }
        }
        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: errorAlert.visible
            onActivated: reply.clearError()
        }
    }

    // A picked template with blanks the message can't fill opens this over the window.
    TemplateFillSheet {
        parent: Overlay.overlay
        fill: reply.templateFill
        width: Math.min(640, (parent ? parent.width : 640) - 32)
        x: ((parent ? parent.width : width) - width) / 2
        y: 24
    }

    DropArea {
        id: dropArea
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: (drop) => { reply.dropFiles(drop.urls); drop.accept(Qt.CopyAction) }
    }
}
