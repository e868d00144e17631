// The add-or-edit account form (AccountSetupView): the wizard adds an account, this sheet edits
// one. A server without encryption gets the insecure warning (InsecureWarning).
// The account form as a sheet: every setting of one account on one page (provider, name, address,
// sign-in, both servers, colour), the result of the last test, and the bottom bar. Every text,
// rule and enabled state comes from the form model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

KitSheet {
    id: sheet
    objectName: "accountFormSheet"
    required property var form
    title: form.title
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 520
    height: Math.min(640, (Overlay.overlay ? Overlay.overlay.height : 640) - 24)
    padding: 0
    visible: form.shown
    closePolicy: Popup.CloseOnEscape
    onClosed: if (form.shown) form.cancel()

    palette.window: Theme.colors.page
    palette.windowText: Theme.colors.ink
    palette.text: Theme.colors.ink
    palette.base: Theme.colors.card
    palette.button: Theme.flat.controlFill
    palette.buttonText: Theme.colors.ink
    palette.mid: Theme.colors.rule
    palette.highlight: Theme.colors.accent
    palette.placeholderText: Theme.colors.inkFaint

    background: Rectangle {
        color: Theme.colors.page
        radius: 12
        border.width: 1
        border.color: Theme.colors.rule
    }

    // Set from a result's arrival until the form has grown to hold it and is scrolled to its end,
    // or until the person scrolls.
    property bool revealPending: false
    function revealResult() {
        revealPending = true
        Qt.callLater(scrollToEnd)
    }
    function scrollToEnd() {
        scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
    }

    component NoteLine: RowLayout {
        property alias text: label.text
        property alias symbol: icon.symbol
        property color tint: Theme.colors.inkSoft
        visible: label.text.length > 0
        spacing: 6
        Layout.fillWidth: true
        Layout.columnSpan: 2
        KitSymbol {
            id: icon
            color: parent.tint
            size: 14
            visible: symbol.length > 0
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
        }
        Label {
            id: label
            color: parent.tint
            font: Theme.font("caption")
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    component RowLabel: Label {
        color: Theme.colors.inkSoft
        font: Theme.font("body")
        Layout.preferredWidth: 96
    }
    component Section: ColumnLayout {
        property alias title: heading.text
        default property alias rows: grid.data
        spacing: 6
        Layout.fillWidth: true
        Label { id: heading; font: Theme.font("sectionLabel"); color: Theme.colors.inkFaint; visible: text.length > 0 }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: grid.implicitHeight + 24
            radius: 8
            color: Theme.colors.card
            border.width: 1
            border.color: Theme.colors.rule
            GridLayout {
                id: grid
                anchors.fill: parent
                anchors.margins: 12
                columns: 2
                columnSpacing: 10
                rowSpacing: 8
            }
        }
    }
    // A 20-point square badge button: tinted in the account colour when chosen.
    component BadgeButton: Rectangle {
        id: badgeButton
        required property string title
        property bool selected: false
        readonly property color accent: Blocks.accountColor(sheet.form.colorIndex, Theme.dark)
        readonly property color glyphColor: selected ? accent : Theme.colors.inkSoft
        signal clicked()
        width: 20
        height: 20
        radius: 6
        color: selected ? Theme.alpha(accent, 0.12) : "transparent"
        border.width: selected ? 0.75 : 0
        border.color: accent
        Accessible.role: Accessible.Button
        Accessible.name: title
        Accessible.checked: selected
        ToolTip.visible: badgeArea.containsMouse
        ToolTip.delay: 600
        ToolTip.text: title
        MouseArea {
            id: badgeArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: badgeButton.clicked()
        }
    }
    component SecurityPicker: SheetComboBox {
        required property var choices
        required property int value
        signal picked(int value)
        model: choices
        textRole: "text"
        valueRole: "value"
        chosenValue: value
        onActivated: picked(currentValue)
        Layout.preferredWidth: 180
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: body.implicitHeight + 32
            onContentHeightChanged: if (sheet.revealPending) sheet.scrollToEnd()
            onMovementStarted: sheet.revealPending = false
            ScrollBar.vertical: ScrollBar {}
            // Tab brings each control it reaches into view.
            FocusInView { flickable: scroller; content: body }
            ColumnLayout {
                id: body
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 14

                Label { textFormat: Text.PlainText; text: sheet.form.title; font: Theme.font("headline"); color: Theme.colors.ink }

                Section {
                    RowLabel { text: "Provider" }
                    SheetComboBox {
                        objectName: "formProvider"
                        accessibleLabel: "Provider"
                        Layout.fillWidth: true
                        model: sheet.form.providers
                        textRole: "name"
                        valueRole: "id"
                        chosenValue: sheet.form.presetID
                        onActivated: sheet.form.presetID = currentValue
                    }
                    RowLabel { text: "Name" }
                    SheetTextField {
                        objectName: "formName"
                        Accessible.name: "Name"
                        Layout.fillWidth: true
                        placeholderText: "Your Name"
                        text: sheet.form.name
                        onTextEdited: sheet.form.name = text
                    }
                    RowLabel { text: "Email" }
                    SheetTextField {
                        objectName: "formEmail"
                        Accessible.name: "Email"
                        Layout.fillWidth: true
                        placeholderText: "you@example.com"
                        text: sheet.form.email
                        onTextEdited: sheet.form.email = text
                    }
                    RowLabel { text: "Username" }
                    SheetTextField {
                        objectName: "formUsername"
                        Accessible.name: "Username"
                        Layout.fillWidth: true
                        placeholderText: "Usually your email address"
                        text: sheet.form.username
                        onTextEdited: sheet.form.username = text
                    }
                    // Password sign-in.
                    RowLabel { text: "App Password"; visible: !sheet.form.useOAuth }
                    SheetTextField {
                        objectName: "formPassword"
                        passwordName: "App Password"
                        visible: !sheet.form.useOAuth
                        Layout.fillWidth: true
                        echoMode: TextInput.Password
                        placeholderText: sheet.form.passwordPrompt
                        text: sheet.form.password
                        onTextEdited: sheet.form.password = text
                    }
                    NoteLine { visible: !sheet.form.useOAuth && text.length > 0; text: sheet.form.storedProblemLine; symbol: "key.fill"; tint: Theme.colors.alert }
                    NoteLine { visible: !sheet.form.useOAuth && text.length > 0; text: sheet.form.gmailPasswordHelp }
                    GoogleAccountLinks {
                        objectName: "formGoogleLinks"
                        Layout.columnSpan: 2
                        links: sheet.form.googleLinks
                        onOpen: (url) => sheet.form.openLink(url)
                    }
                    NoteLine { visible: !sheet.form.useOAuth && text.length > 0; text: sheet.form.providerNote }
                    TandrelButton {
                        visible: !sheet.form.useOAuth && sheet.form.appPasswordURL.length > 0
                        Layout.columnSpan: 2
                        kind: "quiet"
                        text: sheet.form.appPasswordLinkLabel
                        symbol: "arrow.up.right.square"
                        ToolTip.visible: hovered
                        ToolTip.text: sheet.form.appPasswordURL
                        onClicked: sheet.form.openAppPasswordPage()
                    }
                    TandrelButton {
                        objectName: "formUseMicrosoft"
                        visible: !sheet.form.useOAuth && sheet.form.offersMicrosoftSignIn
                        Layout.columnSpan: 2
                        kind: "quiet"
                        text: "Use Microsoft Sign-In Instead"
                        enabled: sheet.form.microsoftSignInEnabled
                        onClicked: sheet.form.signIn()
                    }
                    // Microsoft sign-in.
                    RowLabel { text: "Microsoft Account"; visible: sheet.form.useOAuth }
                    RowLayout {
                        visible: sheet.form.useOAuth
                        spacing: 8
                        BusyIndicator { visible: sheet.form.signingIn; running: visible; implicitWidth: 18; implicitHeight: 18; Accessible.name: "Signing in" }
                        TandrelButton {
                            kind: "quiet"
                            visible: sheet.form.signingIn
                            text: "Cancel Sign-In"
                            onClicked: sheet.form.cancelSignIn()
                        }
                        TandrelButton {
                            objectName: "formSignIn"
                            text: sheet.form.signInTitle
                            enabled: sheet.form.microsoftSignInEnabled
                            onClicked: sheet.form.signIn()
                        }
                        Item { Layout.fillWidth: true }
                    }
                    NoteLine {
                        visible: sheet.form.useOAuth && text.length > 0
                        text: sheet.form.signInStatus
                        symbol: sheet.form.signInStatusSymbol
                        tint: sheet.form.signInStatusIsError ? Theme.colors.alert : Theme.colors.success
                    }
                    NoteLine {
                        visible: sheet.form.useOAuth && !sheet.form.microsoftSignInAvailable
                        text: "Microsoft sign-in isn't set up in this build of Corvane."
                        symbol: "info.circle"
                    }
                    NoteLine {
                        visible: sheet.form.useOAuth && !sheet.form.microsoftSignInAvailable
                        text: sheet.form.signInUnavailableExplanation
                    }
                    TandrelButton {
                        visible: sheet.form.useOAuth && sheet.form.offersPasswordInstead
                        Layout.columnSpan: 2
                        kind: "quiet"
                        text: "Use a Password Instead"
                        onClicked: sheet.form.usePasswordInstead()
                    }
                }

                Section {
                    title: "Incoming Mail (IMAP)"
                    RowLabel { text: "Server" }
                    SheetTextField {
                        objectName: "formImapHost"
                        Accessible.name: "IMAP server"
                        Layout.fillWidth: true
                        placeholderText: "imap.example.com"
                        text: sheet.form.imapHost
                        onTextEdited: sheet.form.imapHost = text
                    }
                    RowLabel { text: "Port" }
                    SheetTextField {
                        objectName: "formImapPort"
                        Accessible.name: "IMAP port"
                        Layout.preferredWidth: 100
                        validator: IntValidator { bottom: 0; top: 65535 }
                        text: sheet.form.imapPort
                        onTextEdited: sheet.form.imapPort = parseInt(text || "0")
                    }
                    RowLabel { text: "Security" }
                    SecurityPicker {
                        objectName: "formImapSecurity"
                        accessibleLabel: "IMAP security"
                        choices: sheet.form.imapSecurityChoices
                        value: sheet.form.imapSecurity
                        onPicked: (value) => sheet.form.imapSecurity = value
                    }
                    NoteLine { visible: sheet.form.imapInsecure; text: sheet.form.insecureWarning; symbol: "lock.trianglebadge.exclamationmark"; tint: Theme.colors.alert }
                }

                Section {
                    title: "Outgoing Mail (SMTP)"
                    RowLabel { text: "Server" }
                    SheetTextField {
                        objectName: "formSmtpHost"
                        Accessible.name: "SMTP server"
                        Layout.fillWidth: true
                        placeholderText: "smtp.example.com"
                        text: sheet.form.smtpHost
                        onTextEdited: sheet.form.smtpHost = text
                    }
                    RowLabel { text: "Port" }
                    SheetTextField {
                        objectName: "formSmtpPort"
                        Accessible.name: "SMTP port"
                        Layout.preferredWidth: 100
                        validator: IntValidator { bottom: 0; top: 65535 }
                        text: sheet.form.smtpPort
                        onTextEdited: sheet.form.smtpPort = parseInt(text || "0")
                    }
                    RowLabel { text: "Security" }
                    SecurityPicker {
                        objectName: "formSmtpSecurity"
                        accessibleLabel: "SMTP security"
                        choices: sheet.form.smtpSecurityChoices
                        value: sheet.form.smtpSecurity
                        onPicked: (value) => sheet.form.smtpSecurity = value
                    }
                    NoteLine { visible: sheet.form.smtpInsecure; text: sheet.form.insecureWarning; symbol: "lock.trianglebadge.exclamationmark"; tint: Theme.colors.alert }
                    CheckBox {
                        palette.base: Theme.colors.card
                        palette.text: Theme.colors.ink
                        palette.windowText: Theme.colors.ink
                        palette.mid: Theme.colors.rule
                        palette.dark: Theme.colors.inkSoft
                        id: savesSent
                        Layout.columnSpan: 2
                        text: "Server saves sent messages automatically"
                        checked: sheet.form.smtpSavesSent
                        onToggled: sheet.form.smtpSavesSent = checked
                        // In the sheet's ink, so it reads in dark mode too.
                        contentItem: Label {
                            textFormat: Text.PlainText
                            leftPadding: savesSent.indicator.width + savesSent.spacing
                            text: savesSent.text
                            font: Theme.font("body")
                            color: Theme.colors.ink
                            verticalAlignment: Text.AlignVCenter
                        }
                        ToolTip.visible: hovered
                        ToolTip.text: "Turn on for providers like Gmail that file sent mail themselves, to avoid duplicates in Sent."
                    }
                }

                Section {
                    title: "Appearance"
                    RowLayout {
                        Layout.columnSpan: 2
                        Layout.fillWidth: true
                        spacing: 16
                        AccountAvatar {
                            objectName: "formBadgePreview"
                            Layout.alignment: Qt.AlignTop
                            size: 40
                            name: sheet.form.previewName.length > 0 ? sheet.form.previewName : "?"
                            colorIndex: sheet.form.colorIndex
                            symbol: sheet.form.badgeSymbol
                            emoji: sheet.form.badgeEmoji
                            Accessible.ignored: true
                        }
                        ColumnLayout {
                            spacing: 8
                            Layout.fillWidth: true
                            AccountColorPicker {
                                swatchSize: 18
                                selection: sheet.form.colorIndex
                                onSelectionChanged: sheet.form.colorIndex = selection
                                Layout.fillWidth: true
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "formColourName"
                                text: Blocks.accountColorName(sheet.form.colorIndex)
                                font: Theme.font("caption")
                                color: Theme.colors.inkSoft
                            }
                        }
                    }
                    RowLabel { text: "Badge" }
                    Row {
                        spacing: 4
                        BadgeButton {
                            objectName: "formBadgeInitials"
                            title: "Initials"
                            selected: sheet.form.initialsSelected
                            onClicked: sheet.form.pickInitials()
                            Text {
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: Blocks.initials(sheet.form.previewName.length > 0 ? sheet.form.previewName : "?")
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                                color: parent.glyphColor
                            }
                        }
                        Repeater {
                            model: sheet.form.badgeSymbols
                            delegate: BadgeButton {
                                required property var modelData
                                objectName: "formBadge_" + modelData.symbol
                                title: modelData.title
                                selected: modelData.selected
                                onClicked: sheet.form.pickBadgeSymbol(modelData.symbol)
                                KitSymbol {
                                    anchors.centerIn: parent
                                    symbol: modelData.symbol
                                    size: 12
                                    color: parent.glyphColor
                                }
                            }
                        }
                    }
                    RowLabel { text: "Emoji" }
                    SheetTextField {
                        objectName: "formBadgeEmoji"
                        Accessible.name: "Emoji"
                        Layout.fillWidth: true
                        placeholderText: "Optional, e.g. 🏠"
                        text: sheet.form.emojiText
                        onTextEdited: sheet.form.emojiText = text
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "One emoji shown inside the colour ring instead of initials"
                    }
                    RowLabel { text: "Short Label" }
                    SheetTextField {
                        objectName: "formBadgeLabel"
                        Accessible.name: "Short Label"
                        Layout.fillWidth: true
                        placeholderText: "Optional, up to 4 letters (WRK)"
                        text: sheet.form.shortLabelText
                        onTextEdited: sheet.form.shortLabelText = text
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "Shown next to the account name in the sidebar"
                    }
                }

                // The result of the last save or test, scrolled into view when it arrives: the
                // buttons that cause it sit below the form, far from its end.
                Section {
                    id: resultSection
                    visible: sheet.form.saveError.length > 0 || sheet.form.testSuccessLine.length > 0
                             || sheet.form.failureAdvice.length > 0
                    onVisibleChanged: if (visible) sheet.revealResult(); else sheet.revealPending = false
                    NoteLine { objectName: "formSaveError"; text: sheet.form.saveError; symbol: "xmark.octagon"; tint: Theme.colors.alert }
                    NoteLine { objectName: "formTestSuccess"; text: sheet.form.testSuccessLine; symbol: "checkmark.circle"; tint: Theme.colors.success }
                    NoteLine {
                        objectName: "formTestFailure"
                        text: sheet.form.failureAdvice
                        symbol: sheet.form.failureSymbol
                        tint: Theme.colors.alert
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.colors.rule }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            TandrelButton { objectName: "formCancel"; kind: "quiet"; text: "Cancel"; onClicked: sheet.form.cancel() }
            Item { Layout.fillWidth: true }
            BusyIndicator { visible: sheet.form.testing; running: visible; implicitWidth: 20; implicitHeight: 20 }
            TestAgainButton {
                button: sheet.form.testAgain
                testing: sheet.form.testing
                onTest: sheet.form.testConnection()
            }
            TandrelButton {
                objectName: "formTest"
                kind: "quiet"
                text: "Test Connection"
                enabled: sheet.form.testEnabled
                onClicked: sheet.form.testConnection()
            }
            TandrelButton {
                objectName: "formSave"
                text: sheet.form.saveTitle
                enabled: sheet.form.saveEnabled
                onClicked: sheet.form.save()
            }
        }
    }

    CertificateTrustSheet { model: sheet.form.certificate }

    // A test's outcome is said: the keys stay on the button that asked for it, and the result
    // line it fills sits far from there.
    Announcer {
        objectName: "formAnnouncement"
        showsAfter: 1000
        readonly property string success: sheet.form.testSuccessLine
        readonly property string failure: sheet.form.failureAdvice
        onSuccessChanged: if (sheet.visible && success.length > 0) say(success)
        onFailureChanged: if (sheet.visible && failure.length > 0) say(failure)
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.visible && sheet.form.saveEnabled && !sheet.form.certificate.certificateShown
        onActivated: sheet.form.save()
    }
}
