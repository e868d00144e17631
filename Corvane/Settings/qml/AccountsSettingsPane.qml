// The pane's content (AccountsSettingsContent): the filter bar (AccountsFilterBar), the rows and
// the bottom bar (AccountsBottomBar, with AddressesButton).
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
        accountsPane.viewShown()
        profileEditor.store = ApplicationWindow.window ? ApplicationWindow.window.store : null
    }
    Component.onDestruction: accountsPane.viewGone()
    // "New Profile with This Account…" opens the profile editor over the settings window.
    ProfileEditorModel {
        id: profileEditor
        followsCenter: false
    }
    Loader {
        visible: false
        active: profileEditor.open
        Component.onCompleted: setSource("ProfileEditorSheet.qml", { parent: Overlay.overlay, editor: profileEditor })
    }
    // The add-account sheet opens over the main window; once it closes, this window is brought
    // back, its keys where they were (on Add Account).
    property bool wizardAsked: false
    Connections {
        target: setupWizard
        function onShownChanged() {
            if (setupWizard.shown || !pane.wizardAsked) return
            pane.wizardAsked = false
            const window = pane.ApplicationWindow.window
            if (!window || !window.visible) return
            window.raise()
            window.requestActivate()
        }
    }
    // Only a change while the pane shows; a highlight already lit when it opens switches nothing.
    property string shownHighlight: settingsModel.highlight
    onShownHighlightChanged: accountsPane.highlightChanged(shownHighlight)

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
            implicitWidth: chips.implicitWidth
            implicitHeight: chips.implicitHeight
            FlatSegmentedPicker {
                id: chips
                segmentName: "accountsFilterChip"
                Accessible.name: "Show accounts"
                options: accountsPane.chips.map(chip => ({ title: chip.title, value: chip.filter }))
                selection: accountsPane.filter
                onPicked: (value) => accountsPane.filter = value
            }
        }
        Item { Layout.fillWidth: true }
    }

    PrefSection {
        PrefAnchor {
            setting: "accountColour"
            Layout.fillWidth: true
            // The list's own sizes: it takes the anchor's width, so the anchor's children can't say.
            implicitWidth: list.implicitWidth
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
                        // A Tab stop that Space or Return selects; a click leaves the keys where they are.
                        focusPolicy: Qt.TabFocus
                        highlighted: accountsPane.selection === modelData.id
                        onClicked: accountsPane.selection = modelData.id
                        onDoubleClicked: accountForm.edit(modelData.id)
                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: (eventPoint) => rowMenu.popup(accountRow, eventPoint.position.x, eventPoint.position.y)
                        }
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
                        Accessible.name: modelData.accessibleName
                        contentItem: RowLayout {
                            spacing: 8
                            AccountAvatar {
                                name: accountRow.modelData.avatarName
                                colorIndex: accountRow.modelData.colorIndex
                                symbol: accountRow.modelData.badgeSymbol
                                emoji: accountRow.modelData.badgeEmoji
                                status: accountRow.modelData.statusMark
                                size: 28
                                Layout.topMargin: 4
                                Layout.bottomMargin: 4
                            }
                            ColumnLayout {
                                spacing: 2
                                Layout.fillWidth: true
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "accountRowTitle"
                                    text: accountRow.modelData.name
                                    font: Theme.font("body"); color: Theme.colors.ink
                                    elide: Text.ElideRight; maximumLineCount: 1; Layout.fillWidth: true
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    id: subtitleText
                                    objectName: "accountRowSubtitle"
                                    text: accountRow.modelData.subtitle
                                    font: Theme.font("caption"); color: Theme.colors.inkSoft
                                    elide: Text.ElideMiddle; maximumLineCount: 1; Layout.fillWidth: true
                                    HoverHandler { id: subtitleHover }
                                    ToolTip.visible: subtitleHover.hovered && subtitleText.truncated
                                    ToolTip.delay: 600
                                    ToolTip.text: text
                                }
                            }
                            Item { Layout.minimumWidth: 8; Layout.preferredWidth: 8 }
                            // The status accessory: push or polling, or what is wrong and the one
                            // action that helps.
                            RowLayout {
                                id: accessory
                                objectName: "accountAccessory"
                                spacing: 8
                                readonly property var row: accountRow.modelData
                                HoverHandler { id: accessoryHover }
                                ToolTip.visible: accessoryHover.hovered && row.accessoryKind !== 1
                                ToolTip.delay: 600
                                ToolTip.text: row.accessoryHelp
                                KitSymbol {
                                    visible: accessory.row.accessoryKind === 0 && accessory.row.accessorySymbol.length > 0
                                    symbol: accessory.row.accessorySymbol
                                    size: 12
                                    color: accessory.row.accessoryAlert ? Theme.colors.alert : Theme.colors.inkSoft
                                    Layout.preferredWidth: 12; Layout.preferredHeight: 12
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "accountAccessoryTitle"
                                    visible: accessory.row.accessoryKind !== 1
                                    text: accessory.row.accessoryTitle
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 11
                                    font.weight: accessory.row.accessoryKind === 0 ? Font.DemiBold : Font.Normal
                                    color: accessory.row.accessoryAlert ? Theme.colors.alert : Theme.colors.inkSoft
                                }
                                AbstractButton {
                                    id: passwordButton
                                    objectName: "accountPasswordButton"
                                    visible: accessory.row.accessoryKind === 1
                                    hoverEnabled: true
                                    Accessible.name: accessory.row.accessoryTitle
                                    ToolTip.visible: hovered
                                    ToolTip.delay: 600
                                    ToolTip.text: accessory.row.accessoryHelp
                                    onClicked: if (accountsPane.runAccessory(accessory.row.id)) accountForm.edit(accessory.row.id)
                                    contentItem: Row {
                                        spacing: 4
                                        KitSymbol { symbol: "key.fill"; size: 11; color: Theme.colors.alert; anchors.verticalCenter: parent.verticalCenter }
                                        Text {
                                            textFormat: Text.PlainText
                                            text: accessory.row.accessoryTitle
                                            font.family: Theme.fontFamily; font.pixelSize: 11; font.weight: Font.Medium
                                            color: Theme.colors.alert
                                            anchors.verticalCenter: parent.verticalCenter
                                        }
                                    }
                                    background: null
                                }
                                TandrelButton {
                                    objectName: "accountAccessoryButton"
                                    visible: accessory.row.accessoryKind === 0 && accessory.row.accessoryButton.length > 0
                                    kind: "quiet"
                                    text: accessory.row.accessoryButton
                                    onClicked: accountsPane.runAccessory(accessory.row.id)
                                }
                            }
                        }
                        Menu {
                            id: rowMenu
                            objectName: "accountRowMenu"
                            MenuItem { text: "Edit…"; onTriggered: accountForm.edit(accountRow.modelData.id) }
                            MenuItem {
                                visible: accountRow.modelData.passwordItem.length > 0
                                height: visible ? implicitHeight : 0
                                text: accountRow.modelData.passwordItem
                                onTriggered: accountForm.edit(accountRow.modelData.id)
                            }
                            MenuItem {
                                visible: accountRow.modelData.passwordItem.length > 0
                                height: visible ? implicitHeight : 0
                                objectName: "menuRetryWithoutRetyping"
                                text: "Try Again Without Retyping"
                                onTriggered: accountsPane.retryWithoutRetyping(accountRow.modelData.id)
                            }
                            MenuItem {
                                visible: accountRow.modelData.passwordItem.length > 0
                                height: visible ? implicitHeight : 0
                                text: "Try Keyring Again"
                                onTriggered: accountsPane.tryKeychainAgain(accountRow.modelData.id)
                            }
                            MenuSeparator {}
                            // "Colour": three rows of eight swatches.
                            MenuItem { text: "Colour"; enabled: false }
                            Repeater {
                                model: accountsPane.colourRows
                                delegate: MenuItem {
                                    id: swatchRow
                                    required property var modelData
                                    hoverEnabled: false
                                    contentItem: Row {
                                        spacing: 6
                                        Repeater {
                                            model: swatchRow.modelData
                                            delegate: AbstractButton {
                                                id: swatch
                                                required property var modelData
                                                readonly property bool chosen: accountRow.modelData.colorIndex === modelData.index
                                                width: 16; height: 16
                                                hoverEnabled: true
                                                Accessible.name: modelData.name
                                                ToolTip.visible: hovered
                                                ToolTip.delay: 400
                                                ToolTip.text: modelData.name
                                                onClicked: { accountsPane.setColour(accountRow.modelData.id, modelData.index); rowMenu.close() }
                                                background: Rectangle {
                                                    radius: 8
                                                    color: Blocks.accountColor(swatch.modelData.index, Theme.dark)
                                                    border.width: swatch.chosen ? 2 : 0
                                                    border.color: Theme.colors.ink
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                            MenuSeparator {}
                            Menu {
                                title: "Profiles"
                                Repeater {
                                    model: accountRow.modelData.profiles
                                    delegate: MenuItem {
                                        required property var modelData
                                        checkable: true
                                        checked: modelData.member
                                        text: modelData.title
                                        onTriggered: accountsPane.setProfile(accountRow.modelData.id, modelData.id, !modelData.member)
                                    }
                                }
                                MenuSeparator { visible: accountRow.modelData.profiles.length > 0; height: visible ? implicitHeight : 0 }
                                MenuItem {
                                    text: "New Profile with This Account…"
                                    onTriggered: profileEditor.editNew(accountRow.modelData.id)
                                }
                            }
                            MenuItem {
                                id: pauseItem
                                objectName: "menuPauseSyncing"
                                text: accountRow.modelData.pauseTitle
                                ToolTip.visible: hovered && accountRow.modelData.pauseHelp.length > 0
                                ToolTip.delay: 600
                                ToolTip.text: accountRow.modelData.pauseHelp
                                onTriggered: accountRow.modelData.paused ? accountsPane.resume(accountRow.modelData.id)
                                                                         : accountsPane.pause(accountRow.modelData.id)
                            }
                            MenuSeparator {}
                            MenuItem {
                                text: "Remove Account…"
                                onTriggered: accountsPane.askToRemove(accountRow.modelData.id)
                                contentItem: Text { text: "Remove Account…"; font: Theme.font("body"); color: Theme.colors.alert; verticalAlignment: Text.AlignVCenter }
                            }
                        }
                    }
                }
            }
            ColumnLayout {
                anchors.centerIn: parent
                visible: accountsPane.placeholderTitle.length > 0
                spacing: 4
                KitSymbol { symbol: accountsPane.placeholderSymbol; size: 22; color: Theme.colors.inkSoft; Layout.preferredWidth: 22; Layout.preferredHeight: 22; Layout.alignment: Qt.AlignHCenter }
                Text { textFormat: Text.PlainText; objectName: "accountsPlaceholder"; text: accountsPane.placeholderTitle; font: Theme.font("headline"); color: Theme.colors.ink; Layout.alignment: Qt.AlignHCenter }
                Text { textFormat: Text.PlainText; text: accountsPane.placeholderText; visible: text.length > 0; font: Theme.font("caption"); color: Theme.colors.inkSoft; Layout.alignment: Qt.AlignHCenter }
            }
        }
    }

    // The bottom bar.
    PrefAnchor {
        setting: "accounts"
        Layout.fillWidth: true
        implicitHeight: bottomBar.implicitHeight
        RowLayout {
            id: bottomBar
            width: parent.width
            spacing: 6
            QuietIconButton {
                objectName: "addAccount"
                symbol: "plus"
                width: 24; height: 20
                tooltip: "Add Account"
                Accessible.name: "Add Account"
                onClicked: {
                    pane.wizardAsked = true
                    appWindows.openMain()
                    accountSetup.showAccountSetup = true
                }
            }
            QuietIconButton {
                objectName: "removeAccount"
                symbol: "minus"
                width: 24; height: 20
                enabled: accountsPane.hasSelection
                tooltip: "Remove Account"
                Accessible.name: "Remove Account"
                onClicked: accountsPane.askToRemove()
            }
            Item { Layout.fillWidth: true }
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
            TandrelButton {
                objectName: "editAccount"
                kind: "quiet"
                text: "Edit…"
                enabled: accountsPane.hasSelection
                Layout.leftMargin: 8
                onClicked: accountForm.edit(accountsPane.selection)
            }
        }
    }
    PrefAnchor {
        setting: "pauseSync"
        visible: accountsPane.footer.length > 0
        Layout.fillWidth: true
        implicitHeight: footerText.implicitHeight
        Text {
            textFormat: Text.PlainText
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
