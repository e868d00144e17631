// Security: the app lock and private notifications, how mail is kept on this computer, and the
// server certificates the person trusted. Each lock control shows the lock's value; a change that
// weakens the lock waits for the user's password.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    PrefSection {
        header: "App Lock"
        PrefSwitch {
            setting: "appLock"
            label: "Lock Corvane"
            detail: appLock.lockSwitchDetail
            checked: appLock.isEnabled
            onToggled: (on) => appLock.isEnabled = on
        }
        PrefSwitch {
            visible: appLock.isEnabled
            label: "When Corvane opens"
            checked: appLock.lockOnLaunch
            onToggled: (on) => appLock.lockOnLaunch = on
        }
        PrefSwitch {
            visible: appLock.isEnabled
            label: "When the computer sleeps or the screen locks"
            checked: appLock.lockOnSleep
            onToggled: (on) => appLock.lockOnSleep = on
        }
        PrefPicker {
            visible: appLock.isEnabled
            label: "When not used"
            choices: appLock.idleTimeoutTitles
            currentIndex: appLock.idleTimeoutIndex
            onActivated: (index) => appLock.idleTimeoutIndex = index
        }
        RowLayout {
            visible: appLock.isEnabled
            Layout.fillWidth: true
            Text { text: "Lock now"; font: Theme.font("body"); color: Theme.colors.ink; Layout.fillWidth: true }
            Text { textFormat: Text.PlainText; text: appLock.lockNowKeys; font: Theme.font("body"); color: Theme.colors.inkSoft }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "lockError"
            visible: text.length > 0
            text: appLock.lastError
            font: Theme.font("caption")
            color: Theme.colors.alert
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    PrefSection {
        header: "Notifications"
        PrefSwitch {
            setting: "privateNotifications"
            label: "Private notifications"
            detail: "Banners say only “New message” — no sender, subject or preview."
            checked: appLock.privateNotifications
            onToggled: (on) => appLock.privateNotifications = on
        }
    }
    PrefSection {
        header: "Mail on This Computer"
        footer: "Downloaded mail is stored only for your user account (owner-only files) and kept out of backups that honour cache folders, because it can be downloaded again; it is encrypted on disk when your home folder or disk is. Attachment copies opened from Corvane are deleted after a few hours and at quit."
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text {
                    textFormat: Text.PlainText
                    text: "Mail in desktop search: " + (settingsPreferences.revision, settingsPreferences.flag("spotlightIndexing") ? "On" : "Off")
                    font: Theme.font("body"); color: Theme.colors.ink
                }
                Text {
                    text: "Only senders and subjects of recent Inbox mail; message text is never indexed."
                    font: Theme.font("caption"); color: Theme.colors.inkSoft; wrapMode: Text.Wrap; Layout.fillWidth: true
                }
            }
            TandrelButton {
                objectName: "changeInPrivacy"
                kind: "quiet"
                text: "Change in Privacy…"
                onClicked: settingsRouter.open("privacy", "spotlight")
            }
        }
    }

    // The certificates trusted for servers on this computer or the local network.
    ColumnLayout {
        readonly property var rows: typeof trustedCertificates !== "undefined" ? trustedCertificates.rows : []
        id: certificates
        spacing: 6
        Layout.fillWidth: true
        PrefAnchor {
            setting: "trustedCertificates"
            Layout.leftMargin: 4
            implicitWidth: certificatesHeader.implicitWidth
            implicitHeight: certificatesHeader.implicitHeight
            TandrelSectionHeader { id: certificatesHeader; title: "Trusted Server Certificates" }
        }
        PrefSection {
            Text {
                textFormat: Text.PlainText
                objectName: "noTrustedCertificates"
                visible: certificates.rows.length === 0
                text: typeof trustedCertificates !== "undefined" ? trustedCertificates.emptyText : ""
                font: Theme.font("caption"); color: Theme.colors.inkSoft
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Repeater {
                model: certificates.rows
                delegate: RowLayout {
                    required property var modelData
                    objectName: "trustedCertificateRow"
                    Layout.fillWidth: true
                    ColumnLayout {
                        spacing: 1
                        Layout.fillWidth: true
                        Text { textFormat: Text.PlainText; objectName: "trustedEndpoint"; text: modelData.endpoint; font: Theme.font("body"); color: Theme.colors.ink; Layout.fillWidth: true }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "trustedFingerprint"
                            text: modelData.shortFingerprint
                            font.family: "monospace"; font.pixelSize: 11
                            color: Theme.colors.inkSoft
                            HoverHandler { id: fingerprintHover }
                            ToolTip.visible: fingerprintHover.hovered
                            ToolTip.delay: 600
                            ToolTip.text: modelData.fingerprint
                        }
                    }
                    TandrelButton {
                        objectName: "removeTrustedCertificate"
                        kind: "quiet"
                        text: "Remove"
                        Accessible.name: modelData.removeLabel
                        onClicked: trustedCertificates.remove(modelData.endpoint)
                    }
                }
            }
        }
    }

    // AI apps' access, drawn by the AI access views when they are part of the app.
    Loader {
        active: typeof aiApps !== "undefined" && typeof aiActivity !== "undefined"
        source: "AISecuritySection.qml"
        Layout.fillWidth: true
    }

    // The password a weakening change asks for.
    Dialog {
        objectName: "lockPasswordPrompt"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: appLock.passwordReason.length > 0
        title: "Enter your password to " + appLock.passwordReason
        standardButtons: Dialog.Ok | Dialog.Cancel
        onAccepted: { appLock.confirmPassword(promptField.text); promptField.text = "" }
        onRejected: { appLock.cancelPassword(); promptField.text = "" }
        TextField { id: promptField; objectName: "lockPasswordField"; echoMode: TextInput.Password; implicitWidth: 280; focus: true; onAccepted: parent.accept ? parent.accept() : undefined }
    }
}
