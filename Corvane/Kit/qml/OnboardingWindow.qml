import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: window
    objectName: "onboardingWindow"
    required property var flow
    title: "Welcome to Corvane"
    width: 640; height: 480
    minimumWidth: 640; maximumWidth: 640
    minimumHeight: 480; maximumHeight: 480
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    onActiveChanged: if (active) flow.refresh()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12

        StackLayout {
            objectName: "onboardingPages"
            currentIndex: window.flow.page
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {   // welcome
                spacing: 10
                Label { text: "Welcome to Corvane"; font.pixelSize: 26; font.bold: true }
                Label { text: "A fast, private mail app for any IMAP account."; wrapMode: Text.Wrap }
                Label { text: "• All your accounts" }
                Label { text: "• Profiles" }
                Label { text: "• Private by default" }
                Item { Layout.fillHeight: true }
            }
            ColumnLayout {   // accounts
                spacing: 8
                Label { text: window.flow.accountsHeading; font.pixelSize: 20; font.bold: true }
                TextField {
                    objectName: "emailField"
                    placeholderText: "Email address"
                    Layout.fillWidth: true
                    text: window.flow.email
                    onTextEdited: window.flow.email = text
                    onAccepted: window.flow.setUp()
                }
                Label { text: window.flow.providerName; visible: text.length > 0; font.bold: true }
                Repeater {
                    model: window.flow.guidance
                    Label { required property string modelData; text: modelData; wrapMode: Text.Wrap; Layout.fillWidth: true }
                }
                Button {
                    objectName: "setUpButton"
                    text: "Set Up Account"
                    enabled: window.flow.canSetUp
                    onClicked: window.flow.setUp()
                }
                Repeater {
                    model: window.flow.accountNames
                    Label { required property string modelData; text: "✓ " + modelData }
                }
                Item { Layout.fillHeight: true }
            }
            ColumnLayout {   // profiles
                spacing: 8
                Label { text: "Profiles (optional)"; font.pixelSize: 20; font.bold: true }
                Label { text: "Work and Home profiles show only the accounts that belong to each."; wrapMode: Text.Wrap; Layout.fillWidth: true }
                Item { Layout.fillHeight: true }
            }
            ColumnLayout {   // verification codes
                spacing: 8
                Label { text: "Verification codes"; font.pixelSize: 20; font.bold: true }
                RowLayout {
                    Label { text: "Notifications"; Layout.fillWidth: true }
                    Label { text: "Banners for new mail and codes." }
                    Button {
                        text: window.flow.notificationsButtonTitle
                        enabled: window.flow.canAskForNotifications
                        onClicked: window.flow.askForNotifications()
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
                spacing: 8
                Label { text: "Your privacy"; font.pixelSize: 20; font.bold: true }
                Label { objectName: "writingHelpText"; text: window.flow.writingHelpText; wrapMode: Text.Wrap; Layout.fillWidth: true }
                Item { Layout.fillHeight: true }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Button { objectName: "backButton"; text: "Back"; visible: window.flow.backShown; onClicked: window.flow.back() }
            Item { Layout.fillWidth: true }
            PageIndicator {
                count: window.flow.pageCount
                currentIndex: window.flow.page
                Accessible.name: window.flow.pageLabel
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "forwardButton"
                text: window.flow.forwardTitle
                highlighted: true
                onClicked: window.flow.forward()
            }
        }
    }
}
