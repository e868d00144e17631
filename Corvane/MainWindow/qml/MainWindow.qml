import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    required property var store
    title: store.windowTitle
    width: 1240
    height: 800
    minimumWidth: 760
    minimumHeight: 480

    menuBar: appWindows.nativeMenuBar ? null : appMenus.createObject(window)
    Component { id: appMenus; AppMenuBar {} }
    Loader { active: appWindows.nativeMenuBar; source: "NativeMenuBar.qml" }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton { text: "New Message"; onClicked: appWindows.openCompose({}) }
            Item { Layout.fillWidth: true }
            BusyIndicator { running: window.store.isSyncing; visible: running; implicitHeight: 24; implicitWidth: 24 }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Pane {
            objectName: "errorBanner"
            visible: window.store.errorMessage.length > 0
            Layout.fillWidth: true
            RowLayout {
                anchors.fill: parent
                Label { objectName: "errorText"; text: window.store.errorMessage; wrapMode: Text.Wrap; Layout.fillWidth: true }
                Button { text: "Dismiss"; onClicked: window.store.dismissError() }
            }
        }

        SplitView {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: sidebar
                objectName: "sidebar"
                SplitView.preferredWidth: 240
                SplitView.minimumWidth: 160
                clip: true
                model: window.store.mailboxes
                delegate: ItemDelegate {
                    required property int index
                    required property string title
                    required property int depth
                    required property string kind
                    required property bool selected
                    required property string unreadText
                    required property bool dimmed
                    width: ListView.view.width
                    highlighted: selected
                    enabled: !dimmed
                    leftPadding: 12 + depth * 14
                    onClicked: window.store.selectMailboxRow(index)
                    contentItem: RowLayout {
                        Label {
                            objectName: kind === "account" ? "accountHeading" : "mailboxTitle"
                            text: title
                            font.bold: kind !== "mailbox"
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label { objectName: "mailboxUnread"; text: unreadText; visible: text.length > 0 }
                    }
                }
            }

            Item {
                SplitView.preferredWidth: 420
                SplitView.minimumWidth: 240
                Label {
                    objectName: "listStatus"
                    anchors.centerIn: parent
                    text: window.store.listStatus
                    visible: text.length > 0
                }
                ListView {
                    id: messageList
                    objectName: "messageList"
                    anchors.fill: parent
                    clip: true
                    reuseItems: true
                    model: window.store.messages
                    delegate: ItemDelegate {
                        required property int index
                        required property string sender
                        required property string subject
                        required property string dateText
                        required property bool unread
                        required property bool selected
                        width: ListView.view.width
                        highlighted: selected
                        onClicked: window.store.selectMessageRow(index)
                        contentItem: ColumnLayout {
                            spacing: 2
                            RowLayout {
                                Label { objectName: "rowSender"; text: sender; font.bold: unread; elide: Text.ElideRight; Layout.fillWidth: true }
                                Label { objectName: "rowDate"; text: dateText; opacity: 0.7 }
                            }
                            Label { objectName: "rowSubject"; text: subject; elide: Text.ElideRight; Layout.fillWidth: true }
                        }
                    }
                }
            }

            ScrollView {
                SplitView.fillWidth: true
                visible: window.store.hasOpenMessage
                ColumnLayout {
                    width: parent.width
                    Label { objectName: "readerSubject"; text: window.store.openMessageSubject; font.pixelSize: 20; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true; Layout.margins: 12 }
                    Label { objectName: "readerHeader"; text: window.store.openMessageHeader; opacity: 0.8; Layout.margins: 12 }
                    TextEdit {
                        objectName: "readerBody"
                        font.pointSize: Qt.application.font.pointSize * mailCommands.readerZoom
                        text: window.store.openMessageBody
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        Layout.fillWidth: true
                        Layout.margins: 12
                    }
                }
            }
        }
    }

    // The account set-up sheet: for now the address and provider handed over, ready for the
    // set-up form.
    Dialog {
        objectName: "accountSetupSheet"
        title: "Add Account"
        modal: true
        anchors.centerIn: parent
        visible: accountSetup.showAccountSetup
        standardButtons: Dialog.Cancel
        onRejected: accountSetup.dismiss()
        ColumnLayout {
            TextField { objectName: "setupAddress"; text: accountSetup.pendingSetupAddress; placeholderText: "Email address"; Layout.preferredWidth: 320 }
            Label { text: accountSetup.providerText; visible: text.length > 0 }
        }
    }
}
