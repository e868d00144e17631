// The close guard (ComposeCloseGuard and its window delegate, ComposeCloseDelegate) is the window's
// own closing handler; QML holds its window, so no WindowAttachView.
// A compose window: the header fields, the attachments, the body, the banner and the send bar,
// over its model (`compose`). The window asks before a close would lose unsaved changes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ThemedWindow {
    id: window
    objectName: "composeWindow"
    required property var compose
    title: compose.title
    width: 640; height: 560
    minimumWidth: 520; minimumHeight: 400
    color: Theme.colors.page

    Component.onCompleted: compose.appeared()

    // The Format menu: the body's formatting with the mouse. Its keys are the editor's own, so
    // they act only where the caret is in the body; the menu only names them.
    menuBar: MenuBar {
        objectName: "composeMenuBar"
        Menu {
            objectName: "formatMenu"
            title: "Format"
            ComposeFormatMenuItem { objectName: "formatMenuBold"; text: "Bold"; keys: "Ctrl+B"; compose: window.compose; onTriggered: window.compose.editor.toggleBold() }
            ComposeFormatMenuItem { text: "Italic"; keys: "Ctrl+I"; compose: window.compose; onTriggered: window.compose.editor.toggleItalic() }
            ComposeFormatMenuItem { text: "Underline"; keys: "Ctrl+U"; compose: window.compose; onTriggered: window.compose.editor.toggleUnderline() }
            ComposeFormatMenuItem { text: "Strikethrough"; keys: "Ctrl+Shift+X"; compose: window.compose; onTriggered: window.compose.editor.toggleStrikethrough() }
            MenuSeparator {}
            ComposeFormatMenuItem { text: "Bulleted List"; keys: "Ctrl+Shift+8"; compose: window.compose; onTriggered: window.compose.editor.toggleBulletList() }
            ComposeFormatMenuItem { text: "Numbered List"; keys: "Ctrl+Shift+7"; compose: window.compose; onTriggered: window.compose.editor.toggleNumberedList() }
            ComposeFormatMenuItem { text: "Quote"; keys: "Ctrl+'"; compose: window.compose; onTriggered: window.compose.editor.toggleQuote() }
            MenuSeparator {}
            ComposeFormatMenuItem { objectName: "formatMenuLink"; text: "Add Link\u2026"; keys: "Ctrl+Shift+K"; compose: window.compose; onTriggered: window.compose.openLinkPopover() }
            ComposeFormatMenuItem { text: "Clear Formatting"; compose: window.compose; onTriggered: window.compose.editor.clearFormatting() }
        }
    }
    onClosing: (close) => { close.accepted = window.compose.shouldClose() }
    Connections {
        target: window.compose
        function onCloseNow() { window.close() }
    }

    // Moves the keyboard focus where the model asks, once (the first time once the window is
    // active, where the model says so).
    function takeFocus() {
        if (compose.focusAwaitsActiveWindow && !window.active) return
        const field = compose.focusField
        const item = field === "to" ? toField : field === "cc" ? ccField : field === "bcc" ? bccField
                   : field === "subject" ? subjectField : field === "body" ? bodyField.editor : null
        if (item) {
            item.forceActiveFocus()
            compose.focusTaken()
        }
    }
    Connections {
        target: window.compose
        function onChanged() { if (window.compose.focusField.length > 0) Qt.callLater(window.takeFocus) }
    }
    onActiveChanged: if (active && compose.focusField.length > 0) Qt.callLater(takeFocus)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        // Escape from any field or button closes the window as its close button does (the guard
        // asks first when there is something to save); a popup over the window takes its own
        // Escape, as it isn't in here.
        Keys.onEscapePressed: window.close()

        ComposeHeaderRow {
            objectName: "fromRow"
            visible: window.compose.showsFromRow
            label: "From"
            ComposeFromPicker {
                objectName: "fromPicker"
                model: window.compose.from
            }
            Item { Layout.fillWidth: true }
        }
        ComposeHeaderRow {
            objectName: "toRow"
            label: "To"
            problems: window.compose.toProblems
            RecipientTokenField {
                id: toField
                objectName: "toField"
                label: "To"
                line: window.compose.to
                store: window.compose.storeObject
                Layout.alignment: Qt.AlignVCenter
                prompt: "name@example.com, \u2026"
                Layout.fillWidth: true
                onTextChanged: if (text !== window.compose.to) window.compose.to = text
            }
            InkButton {
                objectName: "ccButton"
                visible: !window.compose.showCc
                text: "Cc"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Add a Cc line"
                onClicked: window.compose.showCcLine()
            }
            InkButton {
                objectName: "bccButton"
                visible: !window.compose.showBcc
                text: "Bcc"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Add a Bcc line"
                onClicked: window.compose.showBccLine()
            }
        }
        ComposeHeaderRow {
            objectName: "ccRow"
            visible: window.compose.showCc
            label: "Cc"
            problems: window.compose.ccProblems
            RecipientTokenField {
                id: ccField
                objectName: "ccField"
                label: "Cc"
                line: window.compose.cc
                store: window.compose.storeObject
                Layout.alignment: Qt.AlignVCenter
                prompt: "Cc"
                Layout.fillWidth: true
                onTextChanged: if (text !== window.compose.cc) window.compose.cc = text
            }
        }
        ComposeHeaderRow {
            objectName: "bccRow"
            visible: window.compose.showBcc
            label: "Bcc"
            problems: window.compose.bccProblems
            RecipientTokenField {
                id: bccField
                objectName: "bccField"
                label: "Bcc"
                line: window.compose.bcc
                store: window.compose.storeObject
                Layout.alignment: Qt.AlignVCenter
                prompt: "Bcc"
                Layout.fillWidth: true
                onTextChanged: if (text !== window.compose.bcc) window.compose.bcc = text
            }
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: subjectField.implicitHeight + 26
            ComposeField {
                id: subjectField
                objectName: "subjectField"
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: 14
                anchors.bottomMargin: 12
                value: window.compose.subject
                placeholderText: "Subject"
                font.pixelSize: 15
                font.weight: Font.Medium
                Accessible.name: "Subject"
                onEdited: (text) => window.compose.subject = text
            }
            HairlineEdge { edge: "bottom" }
        }

        // The attachments, while there are any or files are being read.
        Item {
            objectName: "attachmentStrip"
            visible: window.compose.attachments.length > 0 || window.compose.loadingAttachments
            Layout.fillWidth: true
            implicitHeight: strip.implicitHeight + 16
            Accessible.name: window.compose.attachments.length === 1 ? "1 attachment"
                                                                     : window.compose.attachments.length + " attachments"
            Flickable {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                contentWidth: strip.implicitWidth
                clip: true
                flickableDirection: Flickable.HorizontalFlick
                Row {
                    id: strip
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Repeater {
                        model: window.compose.attachments
                        delegate: Row {
                            id: chipRow
                            required property var modelData
                            required property int index
                            spacing: 2
                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                onTapped: chipMenu.popup()
                            }
                            Menu {
                                id: chipMenu
                                MenuItem {
                                    objectName: "removeAttachmentItem"
                                    text: "Remove"
                                    onTriggered: window.compose.removeAttachment(chipRow.index)
                                }
                            }
                            PaperAttachmentChip {
                                objectName: "attachmentChip"
                                anchors.verticalCenter: parent.verticalCenter
                                name: modelData.name
                                byteCount: modelData.bytes
                            }
                            QuietIconButton {
                                objectName: "removeAttachment"
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "xmark"
                                size: 18
                                tint: Theme.colors.inkFaint
                                tooltip: "Remove " + modelData.name
                                Accessible.name: "Remove " + modelData.name
                                onClicked: window.compose.removeAttachment(index)
                            }
                        }
                    }
                    Row {
                        visible: window.compose.loadingAttachments
                        spacing: 6
                        anchors.verticalCenter: parent.verticalCenter
                        BusyIndicator { width: 14; height: 14; running: parent.visible }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "attachingText"
                            text: window.compose.loadingText
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            color: Theme.colors.inkSoft
                        }
                    }
                    Row {
                        visible: window.compose.showsSizeWarning
                        spacing: 4
                        anchors.verticalCenter: parent.verticalCenter
                        KitSymbol { symbol: "exclamationmark.triangle"; size: 11; color: Theme.colors.alert }
                        Text {
                            text: "Large attachments may be rejected by the server"
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            color: Theme.colors.alert
                        }
                    }
                }
            }
            HairlineEdge { edge: "bottom" }
        }

        ComposeBodyEditor {
            id: bodyField
            readonly property Item editor: textArea
            controller: window.compose.editor
            textArea.objectName: "bodyField"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 160
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 12

            ComposeLinkPopover {
                link: window.compose.link
                // Over the caret, kept inside the window.
                readonly property rect caret: bodyField.textArea.cursorRectangle
                x: Math.max(0, Math.min(caret.x, bodyField.width - width))
                y: Math.min(caret.y + caret.height + 6, bodyField.height - height)
                onFinished: bodyField.textArea.forceActiveFocus()
            }
        }

        ErrorBanner {
            objectName: "composeBanner"
            visible: window.compose.bannerKind.length > 0
            Layout.fillWidth: true
            message: window.compose.bannerText
            actionTitle: window.compose.bannerKind === "forgottenAttachment" ? "Send Anyway"
                       : window.compose.bannerKind === "recipientProblems" ? "Edit" : ""
            action: window.compose.bannerKind === "forgottenAttachment" ? () => window.compose.sendAnyway()
                  : window.compose.bannerKind === "recipientProblems" ? () => window.compose.editRecipients() : null
            secondaryTitle: window.compose.bannerKind === "forgottenAttachment" ? "Attach\u2026" : ""
            secondaryAction: window.compose.bannerKind === "forgottenAttachment" ? () => window.compose.attach() : null
            dismiss: () => window.compose.dismissBanner()
        }

        ComposeSendBar {
            compose: window.compose
            Layout.fillWidth: true
        }
    }

    // Why a send stopped, said to assistive technologies.
    Announcer {
        id: announcer
        objectName: "composeAnnouncement"
        Connections {
            target: window.compose
            function onAnnounced() { announcer.say(window.compose.announcement) }
        }
    }

    // Files dragged over the window attach when dropped.
    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: (drag) => { window.compose.dropTargeted = drag.hasUrls }
        onExited: window.compose.dropTargeted = false
        onDropped: (drop) => {
            window.compose.dropTargeted = false
            if (drop.hasUrls) {
                window.compose.addFiles(drop.urls)
                drop.acceptProposedAction()
            }
        }
    }
    Rectangle {
        objectName: "dropHighlight"
        visible: window.compose.dropTargeted
        anchors.fill: parent
        anchors.margins: 8
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.accent
    }

    Shortcut { sequences: ["Ctrl+Return", "Ctrl+Enter"]; enabled: window.compose.canSend && !closeGuard.visible
               onActivated: window.compose.bannerKind === "forgottenAttachment" ? window.compose.sendAnyway() : window.compose.send(false) }
    Shortcut { sequences: ["Ctrl+Shift+Return", "Ctrl+Shift+Enter"]; enabled: window.compose.canSend && window.compose.isReply
               onActivated: window.compose.send(true) }
    closeKeys: closeGuard.visible ? [] : [StandardKey.Close]
    Shortcut { sequence: "Ctrl+S"; enabled: !window.compose.sending; onActivated: window.compose.saveDraft() }
    Shortcut { sequence: "Ctrl+Shift+A"; enabled: !window.compose.sending; onActivated: window.compose.attach() }
    Shortcut { sequence: "Ctrl+Shift+D"; enabled: !window.compose.sending; onActivated: window.compose.requestDiscard() }

    TemplateFillSheet {
        fill: window.compose.templateFill
        width: Math.min(640, window.width - 32)
        x: (window.width - width) / 2
        y: 24
    }

    AlertDialog {
        id: closeGuard
        objectName: "closeGuard"
        shown: window.compose.askingToSave
        title: "Do you want to save this message as a draft?"
        message: "If you don't save, your changes since the last save are lost."
        choices: window.compose.closeChoices
        onChosen: (index) => window.compose.answerClose(index)
        onCancelled: window.compose.answerClose(2)
        // Don't Save's key: inside the dialog, as a modal dialog holds the window's shortcuts.
        Shortcut { sequence: "Ctrl+D"; enabled: closeGuard.visible; onActivated: window.compose.answerClose(1) }
    }
    AlertDialog {
        objectName: "discardConfirm"
        shown: window.compose.confirmDiscard
        title: "Discard this message?"
        message: window.compose.discardMessage
        choices: window.compose.discardChoices
        onChosen: window.compose.discard()
        onCancelled: window.compose.keepEditing()
    }
}
