// The lock screen laid over a window while the app is locked: the mail stays hidden underneath
// until the user's password opens the lock. Every text and rule comes from the lock object.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Rectangle {
    id: screen
    objectName: "appLockScreen"
    required property var lock
    anchors.fill: parent
    color: Theme.colors.page
    Accessible.role: Accessible.Pane
    Accessible.name: "Corvane is locked"

    // Clicks and scrolls end here, never in the hidden window below.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; hoverEnabled: true; onWheel: (wheel) => wheel.accepted = true }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 320)
        spacing: 14

        KitSymbol {
            symbol: "lock.fill"
            size: 34
            color: Theme.colors.inkSoft
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            text: "Corvane Is Locked"
            font: Theme.font("title")
            color: Theme.colors.ink
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            textFormat: Text.PlainText
            text: screen.lock.unlockMethodText
            font: Theme.font("callout")
            color: Theme.colors.inkSoft
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        TextField {
            id: password
            objectName: "unlockPassword"
            echoMode: TextInput.Password
            placeholderText: "Password"
            enabled: !screen.lock.isAuthenticating
            font: Theme.font("body")
            Layout.fillWidth: true
            Accessible.name: "Password"
            onAccepted: unlockButton.clicked()
        }
        TandrelButton {
            id: unlockButton
            objectName: "unlockButton"
            text: "Unlock"
            enabled: !screen.lock.isAuthenticating
            Layout.alignment: Qt.AlignHCenter
            Layout.minimumWidth: 110
            onClicked: {
                screen.lock.unlock(password.text)
                password.text = ""
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "unlockError"
            visible: text.length > 0
            text: screen.lock.lastError
            font: Theme.font("caption")
            color: Theme.colors.alert
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.maximumWidth: 300
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
