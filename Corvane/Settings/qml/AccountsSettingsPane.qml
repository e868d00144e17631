// Accounts: every account in its saved order with its colour and address, the search and filter
// chips, and the buttons that add and remove accounts. What shows lives in accountsPane.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: pane
    spacing: 12
    Component.onCompleted: {
        accountsPane.attach(ApplicationWindow.window ? ApplicationWindow.window.store : null)
        accountsPane.reset()
    }

    // The filter bar: only with two or more accounts.
    RowLayout {
        visible: accountsPane.showsFilterBar
        spacing: 12
        Layout.fillWidth: true
        TextField {
            objectName: "accountsSearch"
            placeholderText: "Search accounts"
            text: accountsPane.query
            onTextEdited: accountsPane.query = text
            Layout.maximumWidth: 260
            Layout.fillWidth: true
        }
        PrefAnchor {
            setting: "accountsAttention"
            visible: accountsPane.chips.length > 0
            implicitWidth: chipRow.implicitWidth
            implicitHeight: chipRow.implicitHeight
            Row {
                id: chipRow
                spacing: 4
                Accessible.name: "Show accounts"
                Repeater {
                    model: accountsPane.chips
                    delegate: TandrelButton {
                        required property var modelData
                        kind: accountsPane.filter === modelData.filter ? "prominent" : "quiet"
                        text: modelData.title
                        onClicked: accountsPane.filter = modelData.filter
                    }
                }
            }
        }
        Item { Layout.fillWidth: true }
    }

    PrefSection {
        PrefAnchor {
            setting: "accountColour"
            Layout.fillWidth: true
            implicitHeight: Math.max(list.implicitHeight, 64)
            ColumnLayout {
                id: list
                width: parent.width
                spacing: 2
                Repeater {
                    model: accountsPane.rows
                    delegate: ItemDelegate {
                        id: accountRow
                        required property var modelData
                        required property int index
                        objectName: "accountRow"
                        Layout.fillWidth: true
                        highlighted: accountsPane.selection === modelData.id
                        onClicked: accountsPane.selection = modelData.id
                        onDoubleClicked: accountForm.edit(modelData.id)
                        TapHandler { acceptedButtons: Qt.RightButton; onTapped: rowMenu.popup() }
                        // Dragged up or down, the row follows the pointer and lands on the row
                        // it is dropped over; only the full list can be reordered.
                        readonly property int dropIndex: Math.max(0, Math.min(accountsPane.rows.length - 1,
                            index + Math.round(rowDrag.translation.y / (height + list.spacing))))
                        z: rowDrag.active ? 2 : 0
                        transform: Translate { y: rowDrag.active ? rowDrag.translation.y : 0 }
                        DragHandler {
                            id: rowDrag
                            target: null
                            enabled: accountsPane.canReorder
                            xAxis.enabled: false
                            cursorShape: active ? Qt.ClosedHandCursor : Qt.ArrowCursor
                            onActiveChanged: if (!active) accountsPane.move(accountRow.index, accountRow.dropIndex)
                        }
                        background: Rectangle {
                            radius: 6
                            color: rowDrag.active ? Theme.colors.card
                                                  : accountRow.highlighted ? Theme.colors.accentWash : "transparent"
                            border.width: rowDrag.active ? 1 : 0
                            border.color: Theme.colors.rule
                        }
                        contentItem: RowLayout {
                            spacing: 10
                            Rectangle {
                                Layout.preferredWidth: 12; Layout.preferredHeight: 12
                                radius: 6
                                color: "transparent"
                                border.width: 2.5
                                border.color: accountRow.modelData.colour
                            }
                            ColumnLayout {
                                spacing: 1
                                Layout.fillWidth: true
                                Text { text: accountRow.modelData.name; font: Theme.font("body"); color: Theme.colors.ink; elide: Text.ElideRight; Layout.fillWidth: true }
                                Text { text: accountRow.modelData.email; font: Theme.font("caption"); color: Theme.colors.inkSoft; elide: Text.ElideMiddle; Layout.fillWidth: true }
                            }
                            Text {
                                visible: accountRow.modelData.paused
                                text: "Paused"
                                font: Theme.font("caption")
                                color: Theme.colors.inkSoft
                            }
                        }
                        Menu {
                            id: rowMenu
                            MenuItem { text: "Edit Account…"; onTriggered: accountForm.edit(accountRow.modelData.id) }
                            MenuSeparator {}
                            Menu {
                                title: "Colour"
                                Repeater {
                                    model: accountsPane.colours
                                    delegate: MenuItem {
                                        required property var modelData
                                        text: modelData.name
                                        onTriggered: accountsPane.setColour(accountRow.modelData.id, modelData.index)
                                    }
                                }
                            }
                            MenuSeparator {}
                            MenuItem {
                                text: accountRow.modelData.paused ? "Resume Syncing" : "Pause Syncing"
                                onTriggered: accountRow.modelData.paused ? accountsPane.resume(accountRow.modelData.id)
                                                                         : accountsPane.pause(accountRow.modelData.id)
                            }
                            MenuSeparator {}
                            MenuItem { text: "Remove Account…"; onTriggered: accountsPane.askToRemove(accountRow.modelData.id) }
                        }
                    }
                }
            }
            ColumnLayout {
                anchors.centerIn: parent
                visible: accountsPane.placeholderTitle.length > 0
                spacing: 4
                KitSymbol { symbol: accountsPane.placeholderSymbol; size: 22; color: Theme.colors.inkSoft; Layout.preferredWidth: 22; Layout.preferredHeight: 22; Layout.alignment: Qt.AlignHCenter }
                Text { objectName: "accountsPlaceholder"; text: accountsPane.placeholderTitle; font: Theme.font("headline"); color: Theme.colors.ink; Layout.alignment: Qt.AlignHCenter }
                Text { text: accountsPane.placeholderText; visible: text.length > 0; font: Theme.font("caption"); color: Theme.colors.inkSoft; Layout.alignment: Qt.AlignHCenter }
            }
        }
    }

    // The bottom bar.
    RowLayout {
        spacing: 6
        Layout.fillWidth: true
        TandrelButton {
            objectName: "addAccount"
            kind: "quiet"
            text: "+"
            Accessible.name: "Add Account"
            onClicked: {
                appWindows.openMain()
                accountSetup.showAccountSetup = true
            }
        }
        TandrelButton {
            kind: "quiet"
            text: "−"
            enabled: accountsPane.hasSelection
            Accessible.name: "Remove Account"
            onClicked: accountsPane.askToRemove()
        }
        TandrelButton {
            objectName: "editAccount"
            kind: "quiet"
            text: "Edit…"
            enabled: accountsPane.hasSelection
            onClicked: accountForm.edit(accountsPane.selection)
        }
        PrefAnchor {
            setting: "accountAddresses"
            implicitWidth: addressesButton.implicitWidth
            implicitHeight: addressesButton.implicitHeight
            TandrelButton {
                id: addressesButton
                objectName: "addressesButton"
                kind: "quiet"
                text: "Addresses…"
                enabled: accountsPane.hasSelection
                ToolTip.visible: hovered
                ToolTip.text: "Send-as addresses (aliases) for this account"
                onClicked: identitiesEditor.open(accountsPane.selection)
            }
        }
        Item { Layout.fillWidth: true }
    }
    PrefAnchor {
        setting: "pauseSync"
        visible: accountsPane.footer.length > 0
        Layout.fillWidth: true
        implicitHeight: footerText.implicitHeight
        Text {
            id: footerText
            width: parent.width
            text: accountsPane.footer
            font: Theme.font("caption")
            color: Theme.colors.inkSoft
            wrapMode: Text.Wrap
        }
    }

    Dialog {
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: accountsPane.removeTitle.length > 0
        title: accountsPane.removeTitle
        onRejected: accountsPane.cancelRemove()
        onAccepted: accountsPane.confirmRemove()
        footer: DialogButtonBox {
            Button { text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button { text: "Remove Account"; DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole; onClicked: accountsPane.confirmRemove() }
        }
        Text {
            text: "Corvane forgets the account, its password and cached mail. Nothing is deleted on the server."
            wrapMode: Text.Wrap
            width: 320
            font: Theme.font("body")
            color: Theme.colors.ink
        }
    }

    AccountFormSheet { form: accountForm }
    IdentitiesEditorSheet { editor: identitiesEditor }
}
