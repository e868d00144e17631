import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The onboarding view (CorvaneOnboardingView) and its pages in one file: OnboardingWelcomePage,
// OnboardingAccountsPage (with OnboardingGuideCard and OnboardingAddedAccounts),
// OnboardingProfilesPage, OnboardingCodesPage (with NotificationsRow) and OnboardingPrivacyPage
// (PrivacyFactRow and DefaultMailAppOnboardingRow); Header is OnboardingHeader, Highlight is
// OnboardingHighlight, and StatusRow's status is RowStatus.
// The welcome window: the app's five welcome pages in the kit's onboarding shell.
ApplicationWindow {
    id: window
    objectName: "onboardingWindow"
    required property var flow
    // Whether Corvane opens mailto: links (DefaultMailApp), the privacy page's last row.
    required property var defaultMailApp
    title: "Welcome to Corvane"
    width: 640; height: 480
    minimumWidth: 640; maximumWidth: 640
    minimumHeight: 480; maximumHeight: 480
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    color: Theme.tokens.background
    font: Theme.font("body")
    palette.window: Theme.tokens.background
    palette.windowText: Theme.tokens.text
    palette.text: Theme.tokens.text
    palette.base: Theme.tokens.elevated
    palette.button: Theme.flat.controlFill
    palette.buttonText: Theme.tokens.text
    palette.mid: Theme.flat.border
    palette.highlight: Theme.tokens.accent
    palette.placeholderText: Theme.tokens.textTertiary
    onActiveChanged: if (active) flow.refresh()

    // The title block: the app's icon on the welcome page, the title and the subtitle, centred.
    component Header: ColumnLayout {
        property string title
        property string subtitle
        property bool showsAppIcon: false
        spacing: 8
        Layout.fillWidth: true
        Image {
            visible: parent.showsAppIcon
            source: "qrc:/corvane/icons/app.tandrel.corvane.svg"
            sourceSize: Qt.size(144, 144)
            smooth: true; mipmap: true
            Layout.preferredWidth: 72; Layout.preferredHeight: 72
            Layout.alignment: Qt.AlignHCenter
            Accessible.ignored: true
        }
        Label {
            objectName: "pageTitle"
            textFormat: Text.PlainText
            text: parent.title
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.weight: Font.Bold
            color: Theme.tokens.text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
            Accessible.role: Accessible.Heading
        }
        Label {
            textFormat: Text.PlainText
            text: parent.subtitle
            font: Theme.font("body")
            color: Theme.tokens.textSecondary
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }
    // A symbol and a line of what the app does, with its detail underneath.
    component Highlight: RowLayout {
        required property var modelData
        spacing: 16
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: modelData.title + ". " + modelData.detail
        Item {
            Layout.preferredWidth: 32; Layout.preferredHeight: 22
            Layout.alignment: Qt.AlignTop
            KitSymbol { anchors.centerIn: parent; symbol: modelData.systemImage; size: 22; color: Theme.flat.accent }
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                text: modelData.title
                font: Theme.font("headline")
                color: Theme.tokens.text
                Layout.fillWidth: true
            }
            Label {
                textFormat: Text.PlainText
                text: modelData.detail
                font: Theme.font("callout")
                color: Theme.tokens.textSecondary
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
    // A status's indicator and text: ok, missing, warning or checking.
    component StatusBadge: RowLayout {
        property string status
        property string text
        spacing: 4
        Accessible.role: Accessible.StaticText
        Accessible.name: "Status: " + text
        KitSymbol {
            visible: parent.status !== "checking"
            symbol: parent.status === "ok" ? "checkmark.circle.fill"
                  : parent.status === "warning" ? "exclamationmark.triangle.fill" : "circle.dashed"
            size: 14
            color: parent.status === "ok" ? Theme.colors.success
                 : parent.status === "warning" ? Theme.colors.alert : Theme.tokens.textSecondary
            Layout.preferredWidth: size; Layout.preferredHeight: size
        }
        BusyIndicator {
            visible: parent.status === "checking"
            running: visible
            Layout.preferredWidth: 14; Layout.preferredHeight: 14
        }
        Label {
            objectName: "statusText"
            textFormat: Text.PlainText
            text: parent.text
            font: Theme.font("callout")
            color: Theme.tokens.textSecondary
        }
    }
    // A settings-like row: symbol, title and detail, its badge, then any control given as child.
    component StatusRow: Rectangle {
        id: statusRow
        property string systemImage
        property string title
        property string detail
        property string status
        property string statusText
        default property alias accessory: accessoryRow.data
        color: Theme.flat.surface
        radius: 8
        border.width: Theme.flat.hairline
        border.color: Theme.flat.hairlineBorder
        Layout.fillWidth: true
        implicitHeight: rowLayout.implicitHeight + 16
        RowLayout {
            id: rowLayout
            anchors.fill: parent
            anchors.leftMargin: 12; anchors.rightMargin: 12
            anchors.topMargin: 8; anchors.bottomMargin: 8
            spacing: 12
            Item {
                Layout.preferredWidth: 28; Layout.preferredHeight: 22
                KitSymbol { anchors.centerIn: parent; symbol: statusRow.systemImage; size: 20; color: Theme.flat.accent }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: statusRow.title + ". " + statusRow.detail
                Label {
                    textFormat: Text.PlainText
                    text: statusRow.title
                    font: Theme.font("headline")
                    color: Theme.tokens.text
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "statusRowDetail"
                    textFormat: Text.PlainText
                    text: statusRow.detail
                    font: Theme.font("callout")
                    color: Theme.tokens.textSecondary
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            Item { Layout.minimumWidth: 8 }
            StatusBadge { status: statusRow.status; text: statusRow.statusText }
            RowLayout { id: accessoryRow; spacing: 0 }
        }
    }
    // A small line of text in the pages' fine print.
    component Fine: Label {
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: Theme.colors.inkSoft
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    OnboardingShell {
        anchors.fill: parent
        shell: window.flow.shell

        ColumnLayout {   // welcome
            spacing: 24
            Header {
                title: "Welcome to Corvane"
                subtitle: "A fast, private mail app for any IMAP account."
                showsAppIcon: true
            }
            ColumnLayout {
                objectName: "welcomeHighlights"
                spacing: 16
                Layout.maximumWidth: 460
                Layout.alignment: Qt.AlignHCenter
                Repeater { model: window.flow.welcomeHighlights; Highlight {} }
            }
            Item { Layout.fillHeight: true }
        }
        ColumnLayout {   // accounts
            spacing: 14
            Header {
                title: window.flow.accountsHeading
                subtitle: "Type your address \u2014 Corvane finds the provider and tells you exactly what it needs."
            }
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                TextField {
                    objectName: "emailField"
                    placeholderText: "you@example.com"
                    Accessible.name: "Email address"
                    Layout.fillWidth: true
                    text: window.flow.email
                    onTextEdited: window.flow.email = text
                    onAccepted: window.flow.setUp()
                }
                TandrelButton {
                    objectName: "setUpButton"
                    text: window.flow.setUpTitle
                    enabled: window.flow.canSetUp
                    ToolTip.visible: hovered
                    ToolTip.text: "Opens the account setup in the main window, filled in for this address"
                    onClicked: window.flow.setUp()
                }
            }
            ScrollView {
                id: guideScroll
                readonly property var card: window.flow.guideCard
                visible: card.shown
                clip: true
                contentWidth: availableWidth
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(guide.implicitHeight, 150)
                Rectangle {
                    id: guide
                    objectName: "guideCard"
                    width: guideScroll.availableWidth
                    implicitHeight: guideColumn.implicitHeight + 24
                    radius: 10
                    color: Theme.colors.deep
                    border.width: 0.75
                    border.color: Theme.colors.rule
                    ColumnLayout {
                        id: guideColumn
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8
                        RowLayout {
                            spacing: 6
                            readonly property color tint: guideScroll.card.danger ? Theme.colors.alert : Theme.colors.ink
                            KitSymbol {
                                symbol: guideScroll.card.systemImage || ""; size: 14; color: parent.tint
                                Layout.preferredWidth: size; Layout.preferredHeight: size
                            }
                            Label {
                                objectName: "guideTitle"
                                textFormat: Text.PlainText
                                text: guideScroll.card.title || ""
                                font.family: Theme.fontFamily; font.pixelSize: 11; font.weight: Font.DemiBold
                                color: parent.tint
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                        }
                        Repeater {
                            model: guideScroll.card.steps || []
                            RowLayout {
                                required property int index
                                required property string modelData
                                spacing: 8
                                Layout.fillWidth: true
                                Label {
                                    textFormat: Text.PlainText
                                    text: (parent.index + 1) + "."
                                    font.family: Theme.fontFamily; font.pixelSize: 11
                                    color: Theme.colors.inkFaint
                                    Layout.alignment: Qt.AlignTop
                                }
                                Label {
                                    objectName: "guideStep"
                                    textFormat: Text.PlainText
                                    text: parent.modelData
                                    font.family: Theme.fontFamily; font.pixelSize: 11
                                    color: Theme.colors.ink
                                    wrapMode: Text.Wrap
                                    Layout.fillWidth: true
                                }
                            }
                        }
                        Repeater {
                            model: guideScroll.card.pitfalls || []
                            RowLayout {
                                required property string modelData
                                spacing: 6
                                Layout.fillWidth: true
                                KitSymbol {
                                    symbol: guideScroll.card.pitfallSymbol || "lightbulb"; size: 12; color: Theme.colors.inkSoft
                                    Layout.preferredWidth: size; Layout.preferredHeight: size
                                    Layout.alignment: Qt.AlignTop
                                }
                                Fine { objectName: "guidePitfall"; text: parent.modelData }
                            }
                        }
                        TandrelButton {
                            objectName: "appPasswordLink"
                            visible: (guideScroll.card.linkTitle || "").length > 0
                            kind: "quiet"
                            symbol: "arrow.up.right.square"
                            text: guideScroll.card.linkTitle || ""
                            ToolTip.visible: hovered
                            ToolTip.text: window.flow.email.trim()
                            onClicked: window.flow.openAppPasswordPage()
                        }
                    }
                }
            }
            StatusRow {
                id: addedRow
                objectName: "addedAccountsRow"
                readonly property var row: window.flow.accountsRow
                systemImage: "at"
                title: "Mail accounts"
                detail: row.detail
                status: row.status
                statusText: row.statusText
                TandrelButton {
                    objectName: "addAnotherButton"
                    visible: addedRow.row.canAddAnother
                    kind: "quiet"
                    text: "Add Another"
                    ToolTip.visible: hovered
                    ToolTip.text: "Clear the address field to set up another account"
                    onClicked: window.flow.addAnother()
                }
            }
            Item { Layout.fillHeight: true }
        }
        ColumnLayout {   // profiles
            spacing: 16
            Header { title: "Profiles (optional)"; subtitle: window.flow.profilesSubtitle }
            ColumnLayout {
                spacing: 12
                Layout.fillWidth: true
                Repeater { model: window.flow.profilesHighlights; Highlight {} }
                StatusRow {
                    id: profilesRow
                    objectName: "profilesRow"
                    readonly property var row: window.flow.profilesRow
                    visible: row.shown
                    systemImage: "square.grid.2x2"
                    title: row.title || ""
                    detail: row.detail || ""
                    status: row.status || "missing"
                    statusText: row.statusText || ""
                    TandrelButton {
                        objectName: "createProfilesButton"
                        visible: profilesRow.row.canCreate === true
                        kind: "quiet"
                        text: "Create"
                        ToolTip.visible: hovered
                        ToolTip.text: profilesRow.row.help || ""
                        onClicked: window.flow.createProfiles()
                    }
                }
                Fine {
                    objectName: "profilesClosingText"
                    visible: !profilesRow.row.shown
                    text: profilesRow.row.closingText
                }
            }
            Item { Layout.fillHeight: true }
        }
        ColumnLayout {   // verification codes
            spacing: 16
            Header {
                title: "Verification codes"
                subtitle: "When a sign-in code arrives, Corvane shows it so you can copy it in one click."
            }
            ColumnLayout {
                spacing: 12
                Layout.fillWidth: true
                RowLayout {
                    spacing: 10
                    Layout.fillWidth: true
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label {
                            textFormat: Text.PlainText
                            text: "Show verification codes"
                            font: Theme.font("body")
                            color: Theme.tokens.text
                        }
                        Fine { objectName: "codesDetail"; text: window.flow.codesDetail }
                    }
                    Switch {
                        objectName: "codesSwitch"
                        Accessible.name: "Show verification codes"
                        checked: window.flow.showCodes
                        onToggled: window.flow.showCodes = checked
                    }
                }
                Repeater { model: window.flow.codesHighlights; Highlight {} }
            }
            StatusRow {
                objectName: "notificationsRow"
                readonly property var row: window.flow.notificationsRow
                systemImage: row.systemImage
                title: row.title
                detail: row.detail
                status: row.status
                statusText: row.statusText
            }
            Item { Layout.fillHeight: true }
        }
        ColumnLayout {   // privacy
            spacing: 12
            Header { title: "Your privacy"; subtitle: "How Corvane is set up now. Change any of it in Settings." }
            ColumnLayout {
                spacing: 8
                Layout.fillWidth: true
                Repeater {
                    model: window.flow.privacyFacts
                    RowLayout {
                        required property var modelData
                        spacing: 8
                        Layout.fillWidth: true
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.text
                        Item {
                            Layout.preferredWidth: 15; Layout.preferredHeight: 14
                            Layout.alignment: Qt.AlignTop
                            KitSymbol { anchors.centerIn: parent; symbol: parent.parent.modelData.symbol; size: 13; color: Theme.colors.inkSoft }
                        }
                        Label {
                            objectName: parent.modelData.name
                            textFormat: Text.PlainText
                            text: parent.modelData.text
                            font.family: Theme.fontFamily; font.pixelSize: 11
                            color: Theme.colors.ink
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                }
            }
            StatusRow {
                objectName: "defaultAppRow"
                systemImage: "envelope.open"
                title: "Default email app"
                detail: window.defaultMailApp.onboardingDetail
                status: window.defaultMailApp.status
                statusText: window.defaultMailApp.statusText
                // The answer is read only while this row is on screen.
                readonly property bool onScreen: visible && Window.window !== null && Window.window.visible
                onOnScreenChanged: window.defaultMailApp.setShown(this, onScreen)
                Component.onCompleted: window.defaultMailApp.setShown(this, onScreen)
                Component.onDestruction: window.defaultMailApp.setShown(this, false)
                TandrelButton {
                    objectName: "makeDefaultMailApp"
                    visible: !window.defaultMailApp.isDefault
                    kind: "quiet"
                    text: "Make Default"
                    onClicked: window.defaultMailApp.makeDefault()
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
