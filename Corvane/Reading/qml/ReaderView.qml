import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// Its bars (RemoteImagesBar, ScreenerDecisionBar) and body (ReaderBodyView): plain text
// (PlainBodyView, a block at a time, in the body font of ReaderBodyType) with its quote fold (QuoteFoldButton), and
// the privacy chip (PrivacyChip) with its card (PrivacyDetailsCard).
// One message or conversation as the reader shows it: header, bars, summary, cards, and the body as
// text or as the reader's sanitised page. Used by the reader pane and the message window. For one
// message it is the message reader (MessageReaderView), for a conversation of two or more the
// thread reader (ThreadReaderView); its model decides which.
Item {
    id: readerView
    required property var reader
    // Names the subject, header and body items ("reader" in the pane, "message" in a window).
    property string role: "reader"

    Connections {
        target: readerView.reader
        function onComposeRequested(fields) { appWindows.openCompose(fields) }
        function onMessageWindowRequested(route) { appWindows.openMessage(route) }
    }

    // "Export as PDF…": asks where, then writes the print page.
    function askExportPdf() { pdfPath.text = reader.proposedPdfPath; saveSheet.open() }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The title block: subject, status pills and the meta line.
        ReaderTitleBlock {
            objectName: "readerTitleBlock"
            reader: readerView.reader
            role: readerView.role
            zoom: mailCommands.readerScale
            Layout.fillWidth: true
            Layout.leftMargin: 20; Layout.rightMargin: 20; Layout.topMargin: 16
        }

        // The header: one message's own header, or for a conversation its avatar, sender and date
        // and the count of its messages; then the chips and the page's actions.
        Item {
            Layout.fillWidth: true
            implicitHeight: messageHeader.visible ? messageHeader.y + messageHeader.implicitHeight + headerActions.implicitHeight + 18
                                                  : headerText.implicitHeight + 58
            MessageHeaderView {
                id: messageHeader
                objectName: readerView.role + "MessageHeader"
                reader: readerView.reader
                visible: messageHeader.header.hasMessage
                x: 24; y: 12
                width: parent.width - 48
            }
            Rectangle {
                id: avatar
                visible: !messageHeader.visible
                x: 20; y: 18
                width: 40; height: 40; radius: 20
                color: Theme.flat.accentSoftFill
                border.color: Theme.flat.hairlineBorder
                Label {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: reader.initials
                    color: Theme.flat.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
            Label {
                textFormat: Text.PlainText
                id: dateLabel
                objectName: "readerDate"
                visible: !messageHeader.visible
                anchors { right: parent.right; rightMargin: 20; top: avatar.top; topMargin: 1 }
                text: reader.date
                color: Theme.colors.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Row {
                id: headerActions
                anchors { right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: 8 }
                spacing: 8
                // A conversation's layout and its options.
                ConversationLayoutPicker {
                    objectName: "conversationLayout"
                    reader: readerView.reader
                    visible: reader.conversationMenu.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                }
                ReaderActionMenu {
                    objectName: "conversationOptions"
                    text: "Conversation options"
                    anchors.verticalCenter: parent.verticalCenter
                    items: reader.conversationMenu
                    Accessible.name: text
                    onChosen: function(id) { reader.conversationCommand(id) }
                }
                // The privacy shield's chip; its card lists what the shield found.
                Rectangle {
                    id: privacyChip
                    objectName: "privacyChip"
                    visible: reader.privacyTitle.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    readonly property color tint: reader.privacyTone === "alert" ? Theme.colors.alert
                                                : reader.privacyTone === "soft" ? Theme.colors.inkSoft : Theme.colors.success
                    width: chipRow.implicitWidth + 16
                    height: 24
                    radius: 12
                    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 5
                        KitSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: reader.privacyTone === "alert" ? "exclamationmark.triangle" : "lock.shield"
                            color: privacyChip.tint
                            size: 12
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "privacyChipText"
                            text: reader.privacyTitle
                            color: privacyChip.tint
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.Medium
                        }
                    }
                    HoverHandler { id: chipHover }
                    TapHandler { onTapped: privacyCard.open() }
                    ToolTip.visible: chipHover.hovered && !privacyCard.visible
                    ToolTip.text: reader.privacyLines.join("\n")
                    Popup {
                        id: privacyCard
                        objectName: "privacyCard"
                        y: privacyChip.height + 6
                        x: privacyChip.width - width
                        width: 320
                        padding: 16
                        Column {
                            width: parent.width
                            spacing: 8
                            Row {
                                spacing: 8
                                KitSymbol { symbol: reader.privacyTone === "alert" ? "exclamationmark.triangle" : "lock.shield"; color: privacyChip.tint; size: 16 }
                                Label { text: "Privacy shield"; color: Theme.colors.ink; font.family: Theme.fontFamily; font.pixelSize: 15; font.weight: Font.DemiBold }
                            }
                            Repeater {
                                model: reader.privacyLines
                                Label {
                                    textFormat: Text.PlainText
                                    required property string modelData
                                    width: parent.width
                                    text: "•  " + modelData
                                    wrapMode: Text.Wrap
                                    color: Theme.colors.ink
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                }
                            }
                            Label {
                                width: parent.width
                                text: "Checked on this computer. Remote images stay blocked until you choose “Load Images”."
                                wrapMode: Text.Wrap
                                color: Theme.colors.inkFaint
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                            }
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "printStatus"
                    // Nothing to say is nothing a screen reader meets.
                    visible: text.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: reader.printStatus
                    color: Theme.colors.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
                InkButton {
                    objectName: "unsubscribeButton"
                    visible: reader.canUnsubscribe
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Unsubscribe…"
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Unsubscribe from this mailing list (asks first)"
                    onClicked: reader.unsubscribe()
                }
                ToolButton {
                    objectName: "exportPdfButton"
                    text: "Export as PDF…"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    onClicked: readerView.askExportPdf()
                }
            }
            Column {
                id: headerText
                visible: !messageHeader.visible
                anchors { left: avatar.right; leftMargin: 12; right: parent.right; rightMargin: 20; top: avatar.top }
                spacing: 3
                Row {
                    spacing: 6
                    width: parent.width - dateLabel.implicitWidth - 12
                Label {
                    textFormat: Text.PlainText
                    objectName: "readerSender"
                    width: Math.min(implicitWidth, parent.width - (senderBadge.visible ? senderBadge.width + 6 : 0))
                    text: reader.sender
                    color: Theme.colors.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                SenderCheckBadge { id: senderBadge; reader: readerView.reader; anchors.verticalCenter: parent.verticalCenter }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: readerView.role + "Header"
                    width: parent.width
                    text: reader.recipients
                    visible: text.length > 0
                    color: Theme.colors.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.flat.hairlineBorder }
        }

        SenderWarningBanner { reader: readerView.reader; Layout.fillWidth: true }
        // A first-time sender, read from the Screener: let them in, or not.
        ReaderBand {
            objectName: "screenerBar"
            visible: reader.screenerSender.length > 0
            Layout.fillWidth: true
            tint: Theme.colors.screener
            BandGlyph { symbol: "person.crop.circle.badge.questionmark"; tint: Theme.colors.screener }
            Label {
                textFormat: Text.PlainText
                objectName: "screenerQuestion"
                Layout.fillWidth: true
                Layout.minimumWidth: 80
                text: "First mail from " + reader.screenerSender + ". Let them in?"
                color: Theme.colors.ink
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                HoverHandler { id: screenerHover }
                ToolTip.visible: screenerHover.hovered
                ToolTip.delay: 600
                ToolTip.text: reader.screenerAddress
            }
            Item { Layout.preferredWidth: 8 }
            InkButton { objectName: "screenerAllow"; text: "Allow"; prominent: true; onClicked: reader.decideScreener("allowed") }
            InkButton { objectName: "screenerPromotions"; text: "Promotions"; onClicked: reader.decideScreener("promotions") }
            InkButton { objectName: "screenerBlock"; text: "Block"; onClicked: reader.decideScreener("blocked") }
        }
        // The open message is a draft: reopen it to go on writing.
        ReaderBand {
            objectName: "draftBar"
            visible: reader.showsDraftBar
            Layout.fillWidth: true
            BandGlyph { symbol: "doc.text"; tint: Theme.colors.inkSoft }
            Label {
                objectName: "draftBarText"
                Layout.fillWidth: true
                text: "This message is a draft."
                color: Theme.colors.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            InkButton {
                objectName: "editDraftButton"
                text: "Edit Draft"
                prominent: true
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Edit Draft (Ctrl+Return)"
                onClicked: reader.editDraft()
            }
        }
        Shortcut {
            sequences: ["Ctrl+Return", "Ctrl+Enter"]
            enabled: reader.showsDraftBar && readerView.visible
            onActivated: reader.editDraft()
        }
        TLDRStrip { reader: readerView.reader; Layout.fillWidth: true }

        // Remote images are blocked until asked for.
        Rectangle {
            objectName: "remoteImagesBar"
            visible: reader.showsImagesBar
            Layout.fillWidth: true
            implicitHeight: 40
            color: Theme.flat.controlFill
            RowLayout {
                anchors { fill: parent; leftMargin: 20; rightMargin: 12 }
                spacing: 8
                KitSymbol { symbol: "lock.shield"; color: Theme.colors.inkSoft; size: 14; Layout.preferredWidth: 14; Layout.preferredHeight: 14 }
                Label {
                    text: "Remote images are blocked to protect your privacy."
                    color: Theme.colors.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    ToolTip.visible: imagesHover.hovered
                    ToolTip.text: "Loads this message's images, fonts and styles from the internet, which can tell the sender you opened it. Known trackers stay blocked."
                    HoverHandler { id: imagesHover }
                }
                TandrelButton {
                    objectName: "loadImagesButton"
                    kind: "quiet"
                    text: "Load Images"
                    onClicked: reader.loadImages()
                }
                TandrelButton {
                    objectName: "alwaysLoadButton"
                    visible: reader.alwaysLoadTitle.length > 0
                    kind: "quiet"
                    text: reader.alwaysLoadTitle
                    onClicked: reader.alwaysLoadImages()
                }
            }
        }

        // The focused message's code or sign-in link card.
        ReaderCards { reader: readerView.reader; Layout.fillWidth: true; Layout.fillHeight: false }

        // A body that failed to load: its error, and the way to load it again.
        EmptyStateView {
            objectName: readerView.role + "LoadError"
            property string text: reader.loadError
            visible: reader.loadError.length > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            art: "symbol"; artSymbol: "exclamationmark.triangle"
            title: "Couldn't Load Message"
            message: reader.loadError
            actionTitle: "Try Again"
            action: () => reader.tryAgain()
        }

        // The body on its way.
        Item {
            visible: reader.bodyLoading
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                objectName: readerView.role + "BodySpinner"
                anchors.centerIn: parent
                running: parent.visible
                Accessible.name: "Loading message"
            }
        }

        // Plain text: no web engine needed. The body comes a block at a time (reader.plainBody), and
        // only the blocks on screen are laid out, so a body of any size opens at once.
        PlainBlockList {
            id: plainBody
            objectName: readerView.role + "PlainBody"
            visible: !reader.bodyLoading && !reader.showsPage && reader.loadError.length === 0 && reader.threadLayout !== "rows" && reader.threadLayout !== "bubbles"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: reader.plainBody
            header: Item { width: 1; height: 14 }
            footer: Item { width: 1; height: 20 }
            delegate: Item {
                id: block
                required property string text
                required property string kind
                required property bool opens
                width: ListView.view.width
                height: (opens ? 12 : 0) + (kind === "fold" ? quoteFoldRow.height : blockText.height)
                function selectBlock() { if (kind !== "fold") blockText.selectAll() }
                function deselectBlock() { if (blockText.selectedText.length === blockText.length) blockText.deselect() }
                Component.onCompleted: if (plainBody.allSelected) selectBlock()
                ReadOnlyText {
                    id: blockText
                    readonly property bool quoted: block.kind === "quoted"
                    objectName: readerView.role + (quoted ? "Quoted" : "Body")
                    visible: block.kind !== "fold"
                    x: quoted ? 20 : 0
                    y: block.opens ? 12 : 0
                    width: quoted ? Math.min(parent.width, 720) - 40 : Math.min(parent.width, 720)
                    leftPadding: quoted ? 12 : 20
                    rightPadding: quoted ? 0 : 20
                    color: quoted ? Theme.colors.inkSoft : Theme.colors.ink
                    selectionColor: Theme.colors.selection
                    TypeStyle.token: "reading"
                    TypeStyle.scale: mailCommands.readerScale
                    // Set from the start, also while the list waits to be shown: a block made without its
                    // text is one line high, and the list would make as many as fit in lines.
                    text: block.text
                    Keys.onPressed: (event) => plainBody.blockKey(event)
                    onSelectedTextChanged: plainBody.blockSelected(blockText)
                    Rectangle { visible: blockText.quoted; width: 2; height: parent.height; color: Theme.colors.rule; Accessible.ignored: true }
                }
                // The quoted history, folded behind a small button.
                Item {
                    id: quoteFoldRow
                    visible: block.kind === "fold"
                    x: 20
                    y: block.opens ? 12 : 0
                    width: quoteFold.implicitWidth + 20
                    height: 20
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: Theme.colors.ink
                        opacity: quoteFoldArea.containsMouse ? 0.12 : 0.07
                    }
                    Row {
                        id: quoteFold
                        anchors.centerIn: parent
                        spacing: 8
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "•••"
                            color: Theme.colors.inkSoft
                            font.pixelSize: 9
                            font.weight: Font.DemiBold
                            Accessible.ignored: true
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: readerView.role + "QuoteFold"
                            anchors.verticalCenter: parent.verticalCenter
                            text: reader.quotesShown ? "Hide quoted text" : "Show quoted text"
                            color: Theme.colors.inkSoft
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.Medium
                        }
                    }
                    MouseArea {
                        id: quoteFoldArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: reader.toggleQuotes()
                        ToolTip.visible: containsMouse
                        ToolTip.delay: 600
                        ToolTip.text: "Show or hide the quoted text (Q)"
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: reader.quotesShown ? "Hide quoted text" : "Show quoted text"
                }
            }
        }

        Loader {
            id: page
            // Made with the first formatted page and kept from then on: a new web view for each
            // formatted message after a plain one would cost every such open the view's start.
            readonly property bool wanted: reader.showsPage
            property bool made: false
            onWantedChanged: if (wanted) made = true
            active: made
            visible: wanted
            Layout.fillWidth: true
            Layout.fillHeight: true
            Component.onCompleted: {
                made = wanted
                setSource("HTMLMessageView.qml", { reader: readerView.reader })
            }
        }

        // A conversation as native rows or as chat bubbles.
        Loader {
            active: reader.threadLayout === "rows"
            visible: active
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: NativeThreadView { reader: readerView.reader }
        }
        Loader {
            active: reader.threadLayout === "bubbles"
            visible: active
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: ConversationBubblesView { reader: readerView.reader }
        }

        AttachmentBar { reader: readerView.reader; Layout.fillWidth: true }
    }

    // Where the PDF goes.
    Popup {
        id: saveSheet
        objectName: "pdfSheet"
        modal: true
        anchors.centerIn: parent
        width: Math.min(460, readerView.width - 40)
        padding: 18
        ColumnLayout {
            anchors.fill: parent
            spacing: 12
            Label { text: "Export as PDF"; color: Theme.colors.ink; font.family: Theme.fontFamily; font.pixelSize: 15; font.weight: Font.DemiBold }
            TextField { id: pdfPath; objectName: "pdfPathField"; Layout.fillWidth: true; selectByMouse: true; font.family: Theme.fontFamily }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                TandrelButton { kind: "quiet"; text: "Cancel"; onClicked: saveSheet.close() }
                TandrelButton {
                    objectName: "pdfSaveButton"
                    text: "Save"
                    onClicked: { reader.exportPdf(pdfPath.text); saveSheet.close() }
                }
            }
        }
    }

    // The print page, written as a PDF by a page nobody sees.
    Loader {
        active: reader.printUrl.toString().length > 0
        width: 640; height: 900
        visible: false
        Component.onCompleted: setSource("ReaderPrintPage.qml", { reader: readerView.reader })
    }

    // A link that hides where it goes asks first.
    Dialog {
        id: linkWarning
        objectName: "linkWarning"
        visible: reader.showsLinkWarning
        modal: true
        anchors.centerIn: parent
        width: Math.min(420, readerView.width - 40)
        title: reader.linkWarningTitle
        onRejected: reader.cancelLink()
        closePolicy: Popup.CloseOnEscape
        contentItem: RowLayout {
            spacing: 12
            KitSymbol { Layout.alignment: Qt.AlignTop; symbol: "exclamationmark.triangle"; color: Theme.colors.alert; size: 28; Layout.preferredWidth: 28; Layout.preferredHeight: 28 }
            Label {
                textFormat: Text.PlainText
                objectName: "linkWarningText"
                text: reader.linkWarningText
                wrapMode: Text.Wrap
                color: Theme.colors.ink
                font.family: Theme.fontFamily
                Layout.fillWidth: true
            }
        }
        footer: DialogButtonBox {
            TandrelButton { objectName: "linkCancel"; kind: "quiet"; text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            TandrelButton { objectName: "linkOpenAnyway"; kind: "quiet"; text: "Open Anyway"; onClicked: reader.openAnyway() }
        }
    }
}
