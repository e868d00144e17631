// The app password's live check with the Google links (GmailPasswordHelp).
// SetupWizardView: the add-account wizard as a sheet over its window, with the header of the four
// steps, the page of the current step, and the footer. Every text, rule and enabled state comes
// from the wizard model.
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import Corvane.Kit

KitSheet {
    id: sheet
    objectName: "addAccountWizard"
    title: "Add Account"
    required property var wizard
    // Not modal: the window's menus and keys (Settings, Quit, the lock) stay usable while it
    // shows, and the lock screen still lies over it. Escape and Cancel close it.
    modal: false
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 560
    // Never taller than the window it lies over (a small window, a large scale): the page scrolls.
    height: Math.min(560, parent ? parent.height - 16 : 560)
    padding: 0
    visible: wizard.shown
    // A popup that closes on Escape itself holds back every shortcut of its window.
    closePolicy: Popup.NoAutoClose
    onClosed: if (wizard.shown) wizard.cancel()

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
        objectName: "wizardSheet"
        color: Theme.colors.page
        radius: 12
        border.width: 1
        border.color: Theme.colors.rule
    }

    // One line with a leading symbol, for the pages' notes and warnings.
    component NoteLine: RowLayout {
        property alias text: label.text
        property alias symbol: icon.symbol
        property color tint: Theme.colors.inkSoft
        property int pixelSize: 11
        visible: label.text.length > 0
        spacing: 6
        Layout.fillWidth: true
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
            font.pixelSize: parent.pixelSize
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    // A step's page: its column at its natural height, scrolling when it is taller than the room
    // (a long advice, a short window) rather than squeezing its lines over each other. The column
    // lays itself out, apart from the stack, so a line shown later always finds its place.
    component Page: ScrollView {
        id: page
        objectName: "wizardPage"
        default property alias pageData: column.data
        property alias pageSpacing: column.spacing
        contentWidth: availableWidth
        // Room for the focus ring of a control at the column's edge, which the clip would cut.
        padding: 4
        clip: true
        ColumnLayout {
            id: column
            width: page.availableWidth
        }
    }

    component SectionLabel: Label {
        font: Theme.font("sectionLabel")
        color: Theme.colors.inkFaint
    }

    component PageTitle: Label {
        font: Theme.stationery(18, 600)
        color: Theme.colors.ink
    }

    // A borderless field with a hairline under it, as on the You page.
    component LabelledField: ColumnLayout {
        property alias label: caption.text
        property alias field: input
        property alias placeholder: input.placeholderText
        spacing: 4
        Layout.fillWidth: true
        SectionLabel { id: caption }
        TextField {
            id: input
            Layout.fillWidth: true
            // Called by its caption, not by the example in it.
            Accessible.name: caption.text
            font: Theme.stationery(16, 400)
            color: Theme.colors.ink
            topPadding: 5
            bottomPadding: 5
            leftPadding: 0
            // The underline shows the focus: thicker, in the focus colour.
            background: Rectangle {
                color: "transparent"
                Rectangle {
                    objectName: "wizardFieldUnderline"
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: input.activeFocus ? 2 : 1
                    color: input.activeFocus ? Theme.colors.focusRing : Theme.colors.rule
                }
            }
        }
    }

    contentItem: ColumnLayout {
        // Escape closes the sheet wherever its focus is, and only while no popup of its own is up.
        Shortcut {
            sequence: "Escape"
            enabled: sheet.opened
            onActivated: sheet.wizard.cancel()
        }
        spacing: 0

        // Header.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 24
            Layout.bottomMargin: 16
            spacing: 10
            Label {
                text: "Add a Mail Account"
                font: Theme.font("title")
                color: Theme.colors.ink
            }
            Row {
                objectName: "wizardSteps"
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: sheet.wizard.stepAccessibilityLabel
                Repeater {
                    model: sheet.wizard.stepTitles
                    Row {
                        required property int index
                        required property string modelData
                        readonly property bool current: index === sheet.wizard.step
                        readonly property bool done: index < sheet.wizard.step
                        spacing: 4
                        Rectangle {
                            width: 18; height: 18; radius: 9
                            anchors.verticalCenter: parent.verticalCenter
                            color: parent.done || parent.current ? Theme.colors.ink : Theme.colors.deep
                            KitSymbol { anchors.centerIn: parent; symbol: "checkmark"; size: 10; color: Theme.colors.page; visible: parent.parent.done }
                            Label {
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                visible: !parent.parent.done
                                text: parent.parent.index + 1
                                font.pixelSize: 10
                                font.weight: Font.DemiBold
                                color: parent.parent.current ? Theme.colors.page : Theme.colors.inkFaint
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: parent.modelData
                            font.pixelSize: 11
                            font.weight: parent.current ? Font.DemiBold : Font.Normal
                            color: parent.current ? Theme.colors.ink : Theme.colors.inkFaint
                        }
                        Rectangle {
                            visible: parent.index < 3
                            width: 18; height: 1
                            anchors.verticalCenter: parent.verticalCenter
                            color: Theme.colors.rule
                        }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.colors.rule }

        // The page of the current step.
        StackLayout {
            id: pages
            Layout.fillWidth: true
            Layout.fillHeight: true
            // With the pages' own 4 of padding, 24 from the rules and the sheet's edges.
            Layout.margins: 20
            currentIndex: sheet.wizard.step
            // Each step shown, the first one as the sheet opens, takes the keys at its first
            // control: a screen reader then says where they are, and no field of the step left
            // keeps them hidden. A step without a control of its own gives them to its main
            // button, or to Cancel while that can't act.
            onCurrentIndexChanged: Qt.callLater(focusStep)
            function focusStep() {
                if (!sheet.opened) return
                const page = pages.children[pages.currentIndex]
                let first = page ? page.nextItemInFocusChain(true) : null
                let inPage = false
                for (let item = first; item && !inPage; item = item.parent) inPage = item === page
                if (!inPage) first = sheet.wizard.continueShown ? continueButton : addButton
                if (!first.enabled) first = cancelButton
                first.forceActiveFocus(Qt.TabFocusReason)
            }

            // You.
            Page {
                objectName: "wizardYouPage"
                pageSpacing: 16
                NoteLine {
                    text: sheet.wizard.addedLine
                    symbol: "checkmark.circle"
                    tint: Theme.colors.success
                }
                LabelledField {
                    label: "Your name"
                    placeholder: "Jane Appleseed"
                    field.objectName: "wizardName"
                    field.text: sheet.wizard.name
                    field.onTextEdited: sheet.wizard.name = field.text
                }
                LabelledField {
                    label: "Email address"
                    placeholder: "jane@example.com"
                    field.objectName: "wizardEmail"
                    field.text: sheet.wizard.email
                    field.onTextEdited: sheet.wizard.email = field.text
                    field.onAccepted: sheet.wizard.advance()
                }
                SectionLabel { text: "Provider" }
                // The tiles are one group of radio buttons: Tab stops once, on the chosen one (the
                // first while none is), and the arrows choose the next or the one before, round,
                // the keys going with the choice. The repeater counts the tiles, so a change of the
                // wizard redraws them in place instead of making them again.
                GridLayout {
                    id: providers
                    readonly property var tiles: sheet.wizard.tiles
                    readonly property bool chosen: tiles.some((tile) => tile.selected)
                    columns: 3
                    rowSpacing: 8
                    columnSpacing: 8
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Grouping
                    Accessible.name: "Provider"
                    function choose(index) {
                        const count = tiles.length
                        const at = (index % count + count) % count
                        sheet.wizard.pickProvider(tiles[at].id)
                        const tile = providerTiles.itemAt(at)
                        if (tile) tile.forceActiveFocus(Qt.TabFocusReason)
                    }
                    Repeater {
                        id: providerTiles
                        model: providers.tiles.length
                        T.RadioButton {
                            id: tile
                            required property int index
                            readonly property var modelData: providers.tiles[index]
                            objectName: "providerTile_" + modelData.id
                            Layout.fillWidth: true
                            Layout.preferredWidth: 10
                            implicitHeight: tileText.implicitHeight + 20
                            // One of the tiles is chosen: a radio button, which a screen reader
                            // says chosen or not (a button's selection it leaves unsaid). Its
                            // check carries the state; a click only asks.
                            checkable: false
                            autoExclusive: false
                            checked: modelData.selected
                            focusPolicy: checked || (!providers.chosen && index === 0) ? Qt.StrongFocus : Qt.ClickFocus
                            Accessible.name: modelData.title
                            onClicked: sheet.wizard.pickProvider(modelData.id)
                            Keys.onRightPressed: providers.choose(index + 1)
                            Keys.onDownPressed: providers.choose(index + 1)
                            Keys.onLeftPressed: providers.choose(index - 1)
                            Keys.onUpPressed: providers.choose(index - 1)
                            background: Rectangle {
                                radius: 8
                                color: tile.modelData.selected ? Theme.colors.card : Theme.colors.deep
                                border.width: tile.modelData.selected ? 1.25 : 0.75
                                border.color: tile.modelData.selected ? Theme.colors.ink : Theme.colors.rule
                            }
                            contentItem: Label {
                                textFormat: Text.PlainText
                                id: tileText
                                text: tile.modelData.title
                                horizontalAlignment: Text.AlignHCenter
                                font: Theme.stationery(14, tile.modelData.selected ? 600 : 400)
                                color: tile.modelData.selected ? Theme.colors.ink : Theme.colors.inkSoft
                            }
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "domainStatus"
                    text: sheet.wizard.domainStatusLine
                    font.pixelSize: 11
                    color: Theme.colors.inkSoft
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }

            // Sign In or App Password.
            Page {
                objectName: "wizardPasswordPage"
                pageSpacing: 16
                // Microsoft sign-in.
                ColumnLayout {
                    visible: sheet.wizard.usesMicrosoftSignIn
                    spacing: 16
                    Layout.fillWidth: true
                    PageTitle { text: "Sign in with Microsoft" }
                    NoteLine {
                        visible: !sheet.wizard.microsoftSignInAvailable
                        text: "Microsoft sign-in isn't set up in this build of Corvane."
                        symbol: "info.circle"
                        tint: Theme.colors.ink
                        pixelSize: 12
                    }
                    Label {
                        textFormat: Text.PlainText
                        visible: !sheet.wizard.microsoftSignInAvailable
                        text: sheet.wizard.signInUnavailableExplanation
                        font.pixelSize: 11
                        color: Theme.colors.inkSoft
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    TandrelButton {
                        visible: !sheet.wizard.microsoftSignInAvailable && sheet.wizard.offersAppPassword
                        kind: "quiet"
                        text: "Use an App Password"
                        onClicked: sheet.wizard.useAppPassword()
                    }
                    Label {
                        visible: sheet.wizard.microsoftSignInAvailable && !sheet.wizard.signedIn
                        text: "Microsoft's sign-in page opens in your browser. Corvane never sees your password."
                        font.pixelSize: 12
                        color: Theme.colors.ink
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    RowLayout {
                        visible: sheet.wizard.microsoftSignInAvailable
                        spacing: 10
                        TandrelButton {
                            objectName: "wizardSignIn"
                            visible: !sheet.wizard.signedIn
                            text: "Sign In with Microsoft"
                            enabled: !sheet.wizard.signingIn
                            onClicked: sheet.wizard.signIn()
                        }
                        NoteLine {
                            objectName: "wizardSignedIn"
                            text: sheet.wizard.signedInLine
                            symbol: "checkmark.circle"
                            tint: Theme.colors.success
                            pixelSize: 12
                        }
                        TandrelButton {
                            visible: sheet.wizard.signedIn
                            kind: "quiet"
                            text: "Sign In Again"
                            enabled: !sheet.wizard.signingIn
                            onClicked: sheet.wizard.signIn()
                        }
                        BusyIndicator {
                            visible: sheet.wizard.signingIn
                            running: visible
                            implicitWidth: 18
                            implicitHeight: 18
                            Accessible.name: "Signing in"
                        }
                        TandrelButton {
                            visible: sheet.wizard.signingIn
                            kind: "quiet"
                            text: "Cancel Sign-In"
                            onClicked: sheet.wizard.cancelSignIn()
                        }
                    }
                    NoteLine {
                        objectName: "wizardOtherAccount"
                        text: sheet.wizard.otherAccountWarning
                        symbol: "exclamationmark.triangle"
                        tint: Theme.colors.alert
                        pixelSize: 12
                    }
                    NoteLine {
                        text: sheet.wizard.signInError
                        symbol: "exclamationmark.triangle"
                        tint: Theme.colors.alert
                        pixelSize: 12
                    }
                    NoteLine {
                        visible: sheet.wizard.microsoftSignInAvailable
                        text: "Your sign-in is kept only in your keyring and renews itself."
                        symbol: "lock"
                    }
                }
                // App password.
                ColumnLayout {
                    visible: !sheet.wizard.usesMicrosoftSignIn
                    spacing: 16
                    Layout.fillWidth: true
                    PageTitle { objectName: "appPasswordHeading"; text: sheet.wizard.appPasswordHeading }
                    Label {
                        textFormat: Text.PlainText
                        visible: text.length > 0
                        text: sheet.wizard.appPasswordGuidance
                        font.pixelSize: 12
                        color: Theme.colors.ink
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    ColumnLayout {
                        spacing: 6
                        Layout.fillWidth: true
                        visible: sheet.wizard.appPasswordSteps.length > 0
                        Repeater {
                            model: sheet.wizard.appPasswordSteps
                            RowLayout {
                                required property int index
                                required property string modelData
                                spacing: 8
                                Layout.fillWidth: true
                                Label {
                                    textFormat: Text.PlainText
                                    text: (parent.index + 1) + "."
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                    color: Theme.colors.inkFaint
                                    Layout.alignment: Qt.AlignTop
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    text: parent.modelData
                                    font.pixelSize: 12
                                    color: Theme.colors.ink
                                    wrapMode: Text.Wrap
                                    Layout.fillWidth: true
                                }
                            }
                        }
                        TandrelButton {
                            objectName: "appPasswordLink"
                            visible: sheet.wizard.appPasswordURL.length > 0
                            kind: "quiet"
                            text: sheet.wizard.appPasswordLinkLabel
                            symbol: "arrow.up.right.square"
                            ToolTip.visible: hovered
                            ToolTip.text: sheet.wizard.appPasswordURL
                            onClicked: sheet.wizard.openAppPasswordPage()
                        }
                        GoogleAccountLinks {
                            links: sheet.wizard.appPasswordGoogleLinks
                            prominent: true
                            onOpen: (url) => sheet.wizard.openLink(url)
                        }
                        NoteLine { text: sheet.wizard.appPasswordNote }
                        NoteLine { text: sheet.wizard.microsoftPasswordNote; tint: Theme.colors.alert }
                    }
                    SheetTextField {
                        objectName: "wizardPassword"
                        passwordName: "Password"
                        Layout.fillWidth: true
                        echoMode: TextInput.Password
                        placeholderText: sheet.wizard.passwordPrompt
                        text: sheet.wizard.password
                        onTextEdited: sheet.wizard.password = text
                        onAccepted: sheet.wizard.advance()
                    }
                    NoteLine {
                        objectName: "passwordHelp"
                        text: sheet.wizard.passwordHelp
                        symbol: sheet.wizard.passwordHelpIsWarning ? "exclamationmark.triangle" : "lock"
                        tint: sheet.wizard.passwordHelpIsWarning ? Theme.colors.alert : Theme.colors.inkSoft
                    }
                }
            }

            // Servers.
            Page {
                objectName: "wizardServersPage"
                pageSpacing: 12
                RowLayout {
                    Layout.fillWidth: true
                    PageTitle { text: "Servers" }
                    Item { Layout.fillWidth: true }
                    TandrelButton {
                        objectName: "serversToggle"
                        kind: "quiet"
                        text: sheet.wizard.serversButtonTitle
                        onClicked: sheet.wizard.toggleServers()
                    }
                }
                GridLayout {
                    visible: sheet.wizard.showsSummary
                    columns: 2
                    columnSpacing: 8
                    rowSpacing: 6
                    SectionLabel { text: "Incoming"; Layout.preferredWidth: 90 }
                    Label { textFormat: Text.PlainText; objectName: "incomingSummary"; text: sheet.wizard.incomingSummary; font.family: Theme.monoFamily; font.pixelSize: 12; color: Theme.colors.ink }
                    SectionLabel { text: "Outgoing"; Layout.preferredWidth: 90 }
                    Label { textFormat: Text.PlainText; text: sheet.wizard.outgoingSummary; font.family: Theme.monoFamily; font.pixelSize: 12; color: Theme.colors.ink }
                    SectionLabel { text: "Username"; Layout.preferredWidth: 90 }
                    Label { textFormat: Text.PlainText; text: sheet.wizard.username; font.family: Theme.monoFamily; font.pixelSize: 12; color: Theme.colors.ink }
                }
                GridLayout {
                    visible: !sheet.wizard.showsSummary
                    columns: 3
                    columnSpacing: 8
                    rowSpacing: 4
                    Layout.fillWidth: true
                    Label { text: "Username"; color: Theme.colors.inkSoft }
                    SheetTextField {
                        objectName: "wizardUsername"
                        Accessible.name: "Username"
                        Layout.columnSpan: 2
                        Layout.fillWidth: true
                        text: sheet.wizard.username
                        onTextEdited: sheet.wizard.username = text
                    }
                    Label { text: "IMAP server"; color: Theme.colors.inkSoft }
                    SheetTextField {
                        objectName: "wizardImapHost"
                        Accessible.name: "IMAP server"
                        Layout.columnSpan: 2
                        Layout.fillWidth: true
                        text: sheet.wizard.imapHost
                        onTextEdited: sheet.wizard.imapHost = text
                    }
                    Label { text: "Port"; color: Theme.colors.inkSoft }
                    SheetTextField {
                        objectName: "wizardImapPort"
                        Accessible.name: "IMAP port"
                        Layout.preferredWidth: 140
                        validator: IntValidator { bottom: 0; top: 65535 }
                        text: sheet.wizard.imapPort
                        onTextEdited: sheet.wizard.imapPort = parseInt(text || "0")
                    }
                    SheetComboBox {
                        objectName: "wizardImapSecurity"
                        accessibleLabel: "IMAP security"
                        Layout.fillWidth: true
                        model: sheet.wizard.imapSecurityChoices
                        textRole: "text"
                        valueRole: "value"
                        chosenValue: sheet.wizard.imapSecurity
                        onActivated: sheet.wizard.imapSecurity = currentValue
                    }
                    Label { text: "SMTP server"; color: Theme.colors.inkSoft }
                    SheetTextField {
                        objectName: "wizardSmtpHost"
                        Accessible.name: "SMTP server"
                        Layout.columnSpan: 2
                        Layout.fillWidth: true
                        text: sheet.wizard.smtpHost
                        onTextEdited: sheet.wizard.smtpHost = text
                    }
                    Label { text: "Port"; color: Theme.colors.inkSoft }
                    SheetTextField {
                        objectName: "wizardSmtpPort"
                        Accessible.name: "SMTP port"
                        Layout.preferredWidth: 140
                        validator: IntValidator { bottom: 0; top: 65535 }
                        text: sheet.wizard.smtpPort
                        onTextEdited: sheet.wizard.smtpPort = parseInt(text || "0")
                    }
                    SheetComboBox {
                        objectName: "wizardSmtpSecurity"
                        accessibleLabel: "SMTP security"
                        Layout.fillWidth: true
                        model: sheet.wizard.smtpSecurityChoices
                        textRole: "text"
                        valueRole: "value"
                        chosenValue: sheet.wizard.smtpSecurity
                        onActivated: sheet.wizard.smtpSecurity = currentValue
                    }
                    CheckBox {
                        Layout.columnSpan: 3
                        text: "Server saves sent messages automatically"
                        checked: sheet.wizard.smtpSavesSent
                        onToggled: sheet.wizard.smtpSavesSent = checked
                    }
                }
                NoteLine { text: sheet.wizard.insecureWarning; symbol: "exclamationmark.triangle"; tint: Theme.colors.alert }
                NoteLine { objectName: "foundUsing"; text: sheet.wizard.foundUsingLine }
                NoteLine { objectName: "lookupLine"; text: sheet.wizard.lookupLine; symbol: "info.circle" }
                NoteLine { objectName: "confirmServers"; text: sheet.wizard.confirmationLine; symbol: "exclamationmark.circle"; tint: Theme.colors.ink }
                RowLayout {
                    spacing: 10
                    TandrelButton {
                        objectName: "testConnection"
                        kind: "quiet"
                        text: "Test Connection"
                        enabled: sheet.wizard.testEnabled
                        onClicked: sheet.wizard.runTest()
                    }
                    TestAgainButton {
                        button: sheet.wizard.testAgain
                        testing: sheet.wizard.testing
                        onTest: sheet.wizard.runTest()
                    }
                    // Beside the test it repeats, so the page keeps room for the advice.
                    TandrelButton {
                        objectName: "tryHosts"
                        visible: sheet.wizard.tryHostsTitle.length > 0
                        kind: "quiet"
                        text: sheet.wizard.tryHostsTitle
                        onClicked: sheet.wizard.tryGuessedHosts()
                    }
                    BusyIndicator { running: sheet.wizard.testing; visible: running; implicitWidth: 20; implicitHeight: 20 }
                }
                NoteLine {
                    objectName: "testSuccess"
                    text: sheet.wizard.testSuccessLine
                    symbol: "checkmark.circle"
                    tint: Theme.colors.success
                    pixelSize: 12
                }
                ScrollView {
                    id: adviceScroll
                    visible: sheet.wizard.failureAdvice.length > 0
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(120, advice.implicitHeight)
                    contentWidth: availableWidth
                    clip: true
                    ScrollBar.vertical.policy: advice.implicitHeight > 120 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                    NoteLine {
                        id: advice
                        objectName: "testFailure"
                        width: adviceScroll.availableWidth
                        text: sheet.wizard.failureAdvice
                        symbol: sheet.wizard.failureSymbol
                        tint: Theme.colors.alert
                        pixelSize: 12
                    }
                }
                GoogleAccountLinks {
                    objectName: "failedTestGoogleLinks"
                    links: sheet.wizard.failedTestGoogleLinks
                    onOpen: (url) => sheet.wizard.openLink(url)
                }
            }

            // Finish.
            Page {
                objectName: "wizardFinishPage"
                pageSpacing: 16
                PageTitle { text: "Make it yours" }
                RowLayout {
                    spacing: 16
                    Rectangle {
                        objectName: "previewRing"
                        Layout.preferredWidth: 54
                        Layout.preferredHeight: 54
                        radius: 27
                        color: Theme.colors.card
                        border.width: 3
                        border.color: sheet.wizard.accountColor(sheet.wizard.colorIndex, Theme.dark)
                        Label {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: sheet.wizard.displayName.length > 0 ? sheet.wizard.displayName.charAt(0).toUpperCase() : ""
                            font: Theme.stationery(22, 600)
                            color: Theme.colors.ink
                        }
                    }
                    ColumnLayout {
                        spacing: 2
                        Label { textFormat: Text.PlainText; objectName: "previewName"; text: sheet.wizard.displayName; font: Theme.stationery(16, 400); color: Theme.colors.ink }
                        Label { textFormat: Text.PlainText; text: sheet.wizard.email; font.pixelSize: 11; color: Theme.colors.inkSoft }
                    }
                }
                SectionLabel { text: "Account colour" }
                AccountColorPicker {
                    objectName: "wizardColorPicker"
                    swatchSize: 22
                    selection: sheet.wizard.colorIndex
                    onSelectionChanged: sheet.wizard.colorIndex = selection
                }
                Label {
                    text: "The ring marks this account's mail in All Inboxes and the sidebar."
                    font.pixelSize: 11
                    color: Theme.colors.inkSoft
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                NoteLine { text: sheet.wizard.screenerLine; symbol: "person.crop.circle.badge.questionmark" }
                NoteLine { objectName: "notVerified"; text: sheet.wizard.notVerifiedLine; symbol: "exclamationmark.circle"; tint: Theme.colors.alert }
                NoteLine { objectName: "saveError"; text: sheet.wizard.saveError; symbol: "xmark.octagon"; tint: Theme.colors.alert; pixelSize: 12 }
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.colors.rule }

        // Footer.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            TandrelButton { id: cancelButton; objectName: "wizardCancel"; kind: "quiet"; text: "Cancel"; onClicked: sheet.wizard.cancel() }
            Item { Layout.fillWidth: true }
            TandrelButton {
                objectName: "wizardBack"
                kind: "quiet"
                text: "Back"
                visible: sheet.wizard.backShown
                enabled: sheet.wizard.backEnabled
                onClicked: sheet.wizard.back()
            }
            BusyIndicator {
                visible: sheet.wizard.checkingDomain
                running: visible
                implicitWidth: 20
                implicitHeight: 20
                Accessible.name: "Checking your domain"
            }
            TandrelButton {
                id: continueButton
                objectName: "wizardContinue"
                text: "Continue"
                visible: sheet.wizard.continueShown
                enabled: sheet.wizard.continueEnabled
                onClicked: sheet.wizard.advance()
            }
            TandrelButton {
                objectName: "wizardAddAnother"
                kind: "quiet"
                text: "Add & Add Another"
                visible: !sheet.wizard.continueShown
                enabled: sheet.wizard.addEnabled
                ToolTip.visible: hovered
                ToolTip.text: "Adds this account and starts the next one with the same provider"
                onClicked: sheet.wizard.save(true)
            }
            TandrelButton {
                id: addButton
                objectName: "wizardAdd"
                text: "Add Account"
                visible: !sheet.wizard.continueShown
                enabled: sheet.wizard.addEnabled
                onClicked: sheet.wizard.save(false)
            }
        }
    }

    CertificateTrustSheet { model: sheet.wizard.certificate }

    // The step shown (as the sheet opens and as it changes, the finish page with its warning) and
    // each test's outcome are said: a screen reader hears only the control that takes the keys.
    onOpened: {
        pages.focusStep()
        wizardAnnouncer.sayStep()
    }
    // Where the kit's sheet puts the keys once its window is active, if they aren't in it then.
    function placeKeys() { pages.focusStep() }
    Announcer {
        id: wizardAnnouncer
        objectName: "wizardAnnouncement"
        // A test of the guessed servers fails as their step shows: both are said.
        joinsWithin: 1500
        // After the control the step or the test focused, which a screen reader says first.
        showsAfter: 1000
        readonly property int step: sheet.wizard.step
        readonly property string failure: sheet.wizard.failureAdvice
        readonly property string success: sheet.wizard.testSuccessLine
        // A step makes what was said before it old news, and so does a test's outcome an
        // earlier one's; an outcome joins the step it comes with.
        property bool outcomeSaid: false
        function sayStep() {
            say(sheet.wizard.stepAccessibilityLabel, true)
            outcomeSaid = false
            if (step === sheet.wizard.stepTitles.length - 1) say(sheet.wizard.notVerifiedLine)
        }
        function sayOutcome(text) {
            say(text, outcomeSaid)
            outcomeSaid = true
        }
        onStepChanged: if (sheet.opened) sayStep()
        onFailureChanged: if (sheet.visible && failure.length > 0) sayOutcome(failure)
        onSuccessChanged: if (sheet.visible && success.length > 0) sayOutcome(success)
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.visible && !sheet.wizard.certificate.certificateShown
        onActivated: sheet.wizard.continueShown ? sheet.wizard.advance() : sheet.wizard.save(false)
    }
}
