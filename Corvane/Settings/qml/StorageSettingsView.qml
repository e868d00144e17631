// Settings › Storage: how much downloaded mail to keep, each account's cache (mail and
// attachments, index), and clearing one account's cached bodies after a confirmation.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: pane
    spacing: 18
    Component.onCompleted: storageSettings.shown()
    Component.onDestruction: storageSettings.hidden()

    PrefSection {
        footer: "Mail you haven’t opened for a while is removed first and downloads again when you open it. Drafts, starred and piled mail always stay."
        PrefPicker {
            setting: "storageLimit"
            label: "Keep downloaded mail up to"
            choices: storageSettings.limitChoices
            currentIndex: storageSettings.limitIndex
            onActivated: (index) => storageSettings.chooseLimit(index)
        }
    }

    PrefSection {
        id: accounts
        header: "Accounts"
        Text {
            objectName: "noStorageAccounts"
            visible: storageSettings.rows.length === 0
            text: "No accounts yet."
            font: Theme.font("body"); color: Theme.colors.inkSoft
            Layout.fillWidth: true
        }
        Repeater {
            model: storageSettings.rows
            delegate: PrefAnchor {
                required property var modelData
                required property int index
                objectName: "storageRow"
                setting: "clearCache"
                active: index === 0
                Layout.fillWidth: true
                implicitHeight: rowColumn.implicitHeight + 4
                ColumnLayout {
                    id: rowColumn
                    y: 2
                    width: parent.width
                    spacing: 6
                    RowLayout {
                        spacing: 8
                        Layout.fillWidth: true
                        AccountRing { size: 9; color: Blocks.accountColor(modelData.colorIndex, Theme.dark) }
                        Text {
                            id: address
                            textFormat: Text.PlainText
                            text: modelData.email
                            font: Theme.font("body"); color: Theme.colors.ink
                            elide: Text.ElideMiddle; maximumLineCount: 1
                            Layout.fillWidth: true
                            Layout.minimumWidth: 8
                            HoverHandler { id: addressHover }
                            ToolTip.visible: addressHover.hovered
                            ToolTip.delay: 600
                            ToolTip.text: modelData.email
                        }
                        // The account's figure, a Tab stop named by the account and what its
                        // cache holds; until measured, a placeholder block stands where it goes.
                        ReadOnlyText {
                            objectName: "storageSize"
                            tabStop: true
                            wrapMode: TextEdit.NoWrap
                            text: modelData.sizeText
                            font: Theme.font("body", true); color: Theme.colors.inkSoft
                            Layout.minimumWidth: text.length > 0 ? implicitWidth : 44
                            Accessible.name: modelData.email + ", " + modelData.accessibleSize
                            Rectangle {
                                visible: parent.text.length === 0
                                anchors.verticalCenter: parent.verticalCenter
                                width: 44; height: 10; radius: 3
                                color: Theme.colors.rule
                            }
                        }
                        QuietIconButton {
                            objectName: "clearCachedBodies"
                            symbol: "trash"
                            size: 20
                            enabled: modelData.clearEnabled
                            tooltip: "Clear Cached Bodies"
                            Accessible.name: modelData.clearLabel
                            onClicked: storageSettings.askClear(modelData.id)
                        }
                    }
                    UsageBar {
                        Layout.fillWidth: true
                        bodiesFraction: modelData.bodiesFraction
                        indexFraction: modelData.indexFraction
                    }
                }
            }
        }
    }

    RowLayout {
        visible: storageSettings.rows.length > 0
        spacing: 12
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.topMargin: -12
        Repeater {
            model: [{ label: "Mail and attachments", color: Theme.colors.accent }, { label: "Index", color: Theme.colors.inkFaint }]
            delegate: RowLayout {
                required property var modelData
                spacing: 4
                Rectangle { implicitWidth: 8; implicitHeight: 8; radius: 2; color: modelData.color }
                Text { textFormat: Text.PlainText; text: modelData.label; font: Theme.font("caption"); color: Theme.colors.inkSoft }
            }
        }
        Item { Layout.fillWidth: true }
        ReadOnlyText {
            objectName: "storageTotal"
            tabStop: true
            wrapMode: TextEdit.NoWrap
            text: storageSettings.totalText
            font: Theme.font("caption", true); color: Theme.colors.inkSoft
        }
    }

    Dialog {
        objectName: "clearCacheConfirmation"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: storageSettings.confirmShown
        title: storageSettings.confirmTitle
        onRejected: storageSettings.cancelClear()
        onClosed: if (storageSettings.confirmShown) storageSettings.cancelClear()
        footer: DialogButtonBox {
            Button { text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button {
                objectName: "confirmClearCachedBodies"
                text: "Clear Cached Bodies"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: storageSettings.confirmClear()
            }
        }
        Text {
            text: "Messages download again when you open them. Nothing changes on the server."
            wrapMode: Text.Wrap
            width: 320
            font: Theme.font("body")
            color: Theme.colors.ink
        }
    }
}
