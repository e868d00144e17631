// Accounts: every account with its colour and address, and the way to add one.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: pane
    spacing: 18
    readonly property var store: ApplicationWindow.window ? ApplicationWindow.window.store : null
    PrefSection {
        PrefAnchor {
            setting: "accounts"
            Layout.fillWidth: true
            implicitHeight: accountList.implicitHeight
            ColumnLayout {
                id: accountList
                width: parent.width
                spacing: 8
                Text {
                    visible: !pane.store || pane.store.accountCount === 0
                    text: "No accounts yet."
                    font: Theme.font("body")
                    color: Theme.colors.inkSoft
                }
                Repeater {
                    model: pane.store ? pane.store.accounts : null
                    delegate: RowLayout {
                        objectName: "accountRow"
                        required property string email
                        required property string name
                        Layout.fillWidth: true
                        spacing: 10
                        Rectangle { width: 10; height: 10; radius: 5; color: Theme.colors.accent }
                        ColumnLayout {
                            spacing: 1
                            Layout.fillWidth: true
                            Text { text: name; font: Theme.font("body"); color: Theme.colors.ink; elide: Text.ElideRight; Layout.fillWidth: true }
                            Text { text: email; font: Theme.font("caption"); color: Theme.colors.inkSoft; elide: Text.ElideMiddle; Layout.fillWidth: true }
                        }
                    }
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        TandrelButton {
            objectName: "addAccount"
            text: "Add Account"
            onClicked: {
                appWindows.openMain()
                accountSetup.showAccountSetup = true
            }
        }
    }
}
