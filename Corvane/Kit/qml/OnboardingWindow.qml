import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The welcome window: the app's five welcome pages in the kit's onboarding shell.
ApplicationWindow {
    id: window
    objectName: "onboardingWindow"
    required property var flow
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

    component PageTitle: Label {
        font: Theme.font("title")
        color: Theme.tokens.text
        Accessible.role: Accessible.Heading
    }
    component Detail: Label {
        font: Theme.font("body")
        color: Theme.tokens.textSecondary
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    component Highlight: RowLayout {
        property string systemImage
        property string text
        spacing: 12
        Layout.maximumWidth: 440
        KitSymbol {
            symbol: parent.systemImage; size: 22; color: Theme.flat.accent
            Layout.preferredWidth: size; Layout.preferredHeight: size
            Layout.alignment: Qt.AlignVCenter
        }
        Label {
            text: parent.text
            font: Theme.font("body")
            color: Theme.tokens.text
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    OnboardingShell {
        anchors.fill: parent
        shell: window.flow.shell

        ColumnLayout {   // welcome
            spacing: 14
            Image {
                source: "qrc:/corvane/icons/app.tandrel.corvane.svg"
                sourceSize: Qt.size(192, 192)
                smooth: true; mipmap: true
                Layout.preferredWidth: 96; Layout.preferredHeight: 96
                Layout.alignment: Qt.AlignHCenter
                Accessible.ignored: true
            }
            Label {
                text: "Welcome to Corvane"
                font: Theme.font("largeTitle")
                color: Theme.tokens.text
                Layout.alignment: Qt.AlignHCenter
                Accessible.role: Accessible.Heading
            }
            Label {
                text: "A fast, private mail app for any IMAP account."
                font: Theme.font("body")
                color: Theme.tokens.textSecondary
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            ColumnLayout {
                spacing: 12
                Layout.topMargin: 10
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 440
                Highlight { systemImage: "tray.2"; text: "All your accounts in one inbox" }
                Highlight { systemImage: "person.2"; text: "Profiles that show only the accounts that belong to each" }
                Highlight { systemImage: "lock.shield"; text: "Private by default" }
            }
            Item { Layout.fillHeight: true }
        }
        ColumnLayout {   // accounts
            spacing: 10
            PageTitle { text: window.flow.accountsHeading }
            TextField {
                objectName: "emailField"
                placeholderText: "Email address"
                Layout.fillWidth: true
                text: window.flow.email
                onTextEdited: window.flow.email = text
                onAccepted: window.flow.setUp()
            }
            Label { textFormat: Text.PlainText; text: window.flow.providerName; visible: text.length > 0; font: Theme.font("headline"); color: Theme.tokens.text }
            Repeater {
                model: window.flow.guidance
                Detail { required property string modelData; text: modelData }
            }
            TandrelButton {
                objectName: "setUpButton"
                text: "Set Up Account"
                enabled: window.flow.canSetUp
                onClicked: window.flow.setUp()
            }
            Repeater {
                model: window.flow.accountNames
                RowLayout {
                    required property string modelData
                    spacing: 6
                    KitSymbol { symbol: "checkmark"; size: 14; color: Theme.colors.success; Layout.preferredWidth: size; Layout.preferredHeight: size }
                    Label { textFormat: Text.PlainText; text: parent.modelData; color: Theme.tokens.text }
                }
            }
            TandrelButton {
                objectName: "addAnotherButton"
                visible: window.flow.accountNames.length > 0
                kind: "quiet"
                text: "Add Another"
                ToolTip.visible: hovered
                ToolTip.text: "Clear the address field to set up another account"
                onClicked: window.flow.addAnother()
            }
            Item { Layout.fillHeight: true }
        }
        ColumnLayout {   // profiles
            spacing: 10
            PageTitle { text: "Profiles (optional)" }
            Detail { text: "Work and Home profiles show only the accounts that belong to each." }
            Item { Layout.fillHeight: true }
        }
        ColumnLayout {   // verification codes
            spacing: 14
            PageTitle { text: "Verification codes" }
            Rectangle {   // the permission card
                color: Theme.flat.surface
                radius: 10
                border.width: Theme.flat.hairline
                border.color: Theme.flat.hairlineBorder
                Layout.fillWidth: true
                implicitHeight: permissionRow.implicitHeight + 24
                RowLayout {
                    id: permissionRow
                    readonly property var row: window.flow.notificationsRow
                    anchors.fill: parent
                    anchors.leftMargin: 14; anchors.rightMargin: 14
                    anchors.topMargin: 12; anchors.bottomMargin: 12
                    spacing: 12
                    KitSymbol { symbol: "bell"; size: 26; color: Theme.flat.accent; Layout.preferredWidth: size; Layout.preferredHeight: size }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label { textFormat: Text.PlainText; text: permissionRow.row.title; font: Theme.font("headline"); color: Theme.tokens.text }
                        Detail { text: permissionRow.row.detail }
                    }
                    RowLayout {
                        objectName: "notificationsState"
                        spacing: 4
                        readonly property color tint: permissionRow.row.stateColorRole === "success" ? Theme.colors.success
                                                    : permissionRow.row.stateColorRole === "warning" ? Theme.colors.flag
                                                    : Theme.tokens.textSecondary
                        KitSymbol { symbol: permissionRow.row.stateSymbol; size: 14; color: parent.tint; Layout.preferredWidth: size; Layout.preferredHeight: size }
                        Label { textFormat: Text.PlainText; objectName: "notificationsStateLabel"; text: permissionRow.row.stateLabel; color: parent.tint; font: Theme.font("footnote") }
                    }
                    TandrelButton {
                        objectName: "notificationsButton"
                        visible: permissionRow.row.needsAction
                        text: permissionRow.row.actionTitle
                        ToolTip.visible: hovered
                        ToolTip.text: permissionRow.row.help
                        onClicked: window.flow.askForNotifications()
                    }
                }
            }
            Switch {
                objectName: "codesSwitch"
                text: "Show verification codes"
                checked: window.flow.showCodes
                onToggled: window.flow.showCodes = checked
            }
            Item { Layout.fillHeight: true }
        }
        ColumnLayout {   // privacy
            spacing: 10
            PageTitle { text: "Your privacy" }
            Detail { objectName: "writingHelpText"; text: window.flow.writingHelpText }
            Item { Layout.fillHeight: true }
        }
    }
}
