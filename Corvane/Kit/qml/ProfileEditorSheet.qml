// The sheet that creates or edits a profile: name, symbol, colour, accounts, notifications, quiet
// hours and "Show in All". Everything is a draft in ProfileEditorModel until "Create Profile" or
// "Save".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Dialog {
    id: sheet
    required property var editor
    objectName: "profileEditor"
    // Named for a screen reader by its title; the sheet draws no heading of its own.
    title: editor.isNew ? "New Profile" : "Edit Profile"
    header: null
    modal: true
    visible: editor.open
    width: 460
    height: Math.min(640, parent ? parent.height - 40 : 640)
    anchors.centerIn: parent
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onRejected: editor.cancel()
    // A new profile's name takes the keys once; a binding would take them away again at the
    // first character typed while editing.
    onOpened: if (editor.isNew) nameField.forceActiveFocus()
    readonly property color profileColor: Blocks.accountColor(editor.colorIndex, Theme.dark)

    background: Rectangle {
        color: Theme.colors.card
        radius: 12
        border.color: Theme.colors.rule
    }

    contentItem: ColumnLayout {
        spacing: 0
        // Return commits the sheet as its default button does, wherever the keys are in it.
        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: sheet.visible && sheet.editor.canCommit && !deleteConfirm.visible
            onActivated: sheet.editor.commit()
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ColumnLayout {
                width: parent.width
                spacing: 14

                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 12
                    Rectangle {
                        width: 88; height: 56; radius: 10
                        color: Theme.alpha(sheet.profileColor, 0.14)
                        border.color: sheet.profileColor
                        Accessible.ignored: true
                        SidebarSymbol {
                            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 8 }
                            visible: sheet.editor.symbol.length > 0
                            symbol: sheet.editor.symbol
                            size: 18
                            color: sheet.profileColor
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 8 }
                            visible: sheet.editor.symbol.length === 0
                            text: sheet.editor.monogram
                            font.family: Theme.fontFamily; font.pixelSize: 15; font.weight: Font.Bold
                            color: sheet.profileColor
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 6 }
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            text: sheet.editor.displayName
                            font.family: Theme.fontFamily; font.pixelSize: 11
                            color: Theme.colors.ink
                        }
                    }
                    TextField {
                        id: nameField
                        objectName: "profileName"
                        Layout.fillWidth: true
                        placeholderText: "Work, Home, Clients\u2026"
                        text: sheet.editor.name
                        onTextEdited: sheet.editor.name = text
                        Accessible.name: "Name"
                    }
                }

                // The labelled rows: each label says what its control sets, and the control is
                // named by it for a screen reader ("Profile symbol", "Profile colour").
                GridLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 12
                    Text {
                        text: "Symbol"
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 3
                        font.family: Theme.fontFamily; font.pixelSize: 13
                        color: Theme.colors.ink
                        Accessible.ignored: true
                    }
                    ProfileSymbolGrid {
                        objectName: "profileSymbolGrid"
                        symbols: sheet.editor.symbolChoices
                        symbol: sheet.editor.symbol
                        monogram: sheet.editor.monogram
                        tint: sheet.profileColor
                        titleOf: (name) => sheet.editor.symbolTitle(name)
                        onChosen: (name) => sheet.editor.symbol = name
                    }
                    Text {
                        text: "Colour"
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 1
                        font.family: Theme.fontFamily; font.pixelSize: 13
                        color: Theme.colors.ink
                        Accessible.ignored: true
                    }
                    AccountColorPicker {
                        objectName: "profileColorPicker"
                        Layout.fillWidth: true
                        swatchSize: 18
                        selection: sheet.editor.colorIndex
                        onSelectionChanged: sheet.editor.colorIndex = selection
                        Accessible.name: "Profile colour"
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Text { text: "Accounts"; font.family: Theme.fontFamily; font.pixelSize: 13; font.weight: Font.DemiBold; color: Theme.colors.ink }
                    Item { Layout.fillWidth: true }
                    Text { textFormat: Text.PlainText; text: sheet.editor.selectionCount; font.family: Theme.fontFamily; font.pixelSize: 12; color: Theme.colors.inkSoft }
                    // A link-styled button: Tab reaches it, Space or Return runs it.
                    AbstractButton {
                        id: selectAll
                        objectName: "profileSelectAll"
                        text: sheet.editor.selectAllTitle
                        focusPolicy: Qt.StrongFocus
                        hoverEnabled: true
                        onClicked: sheet.editor.toggleAllAccounts()
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: selectAll.text
                            font.family: Theme.fontFamily; font.pixelSize: 12
                            font.underline: selectAll.hovered
                            color: Theme.colors.accent
                        }
                    }
                }
                PaperSearchField {
                    objectName: "profileAccountFilter"
                    visible: sheet.editor.showsAccountFilter
                    prompt: "Filter accounts"
                    text: sheet.editor.accountFilter
                    onTextChanged: sheet.editor.accountFilter = text
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "profileAccountsNoMatch"
                    visible: text.length > 0
                    text: sheet.editor.noMatchText
                    font.family: Theme.fontFamily; font.pixelSize: 12
                    color: Theme.colors.inkSoft
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                }
                Repeater {
                    model: sheet.editor.accounts
                    delegate: CheckBox {
                        id: accountRow
                        required property var modelData
                        objectName: "profileAccount"
                        Layout.leftMargin: 12
                        Layout.fillWidth: true
                        Layout.rightMargin: 16
                        checked: modelData.checked
                        text: modelData.title
                        Accessible.name: modelData.email.length > 0 ? modelData.title + ", " + modelData.email : modelData.title
                        onToggled: sheet.editor.setAccount(modelData.id, checked)
                        // The account's avatar between the box and its name, the address under the
                        // name when it has one.
                        contentItem: RowLayout {
                            spacing: 8
                            Item { Layout.preferredWidth: accountRow.indicator ? accountRow.indicator.width + accountRow.spacing : 0 }
                            AccountIdentityAvatar {
                                objectName: "profileAccountAvatar"
                                size: 18
                                initials: accountRow.modelData.initials
                                tint: Blocks.accountColor(accountRow.modelData.colorIndex, Theme.dark)
                                badgeSymbol: accountRow.modelData.badgeSymbol
                                badgeEmoji: accountRow.modelData.badgeEmoji
                                Accessible.ignored: true
                            }
                            ColumnLayout {
                                spacing: 0
                                Layout.fillWidth: true
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "profileAccountName"
                                    Layout.fillWidth: true
                                    text: accountRow.text
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font: accountRow.font
                                    color: Theme.colors.ink
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "profileAccountEmail"
                                    Layout.fillWidth: true
                                    visible: text.length > 0
                                    text: accountRow.modelData.email
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.family: Theme.fontFamily; font.pixelSize: 11
                                    color: Theme.colors.inkSoft
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 16
                    spacing: 2
                    Switch {
                        objectName: "profileNotifications"
                        text: "Notifications"
                        checked: sheet.editor.notificationsEnabled
                        onToggled: sheet.editor.notificationsEnabled = checked
                    }
                    QuietHoursEditor {
                        enabled: sheet.editor.notificationsEnabled
                        hoursOn: sheet.editor.quietHoursOn
                        start: sheet.editor.quietStart
                        end: sheet.editor.quietEnd
                        allWeekend: sheet.editor.quietAllWeekend
                        onSwitched: (on) => sheet.editor.quietHoursOn = on
                        onStartPicked: (minutes) => sheet.editor.quietStart = minutes
                        onEndPicked: (minutes) => sheet.editor.quietEnd = minutes
                        onWeekendSwitched: (on) => sheet.editor.quietAllWeekend = on
                    }
                    Switch {
                        text: "Show in All"
                        checked: sheet.editor.includeInAll
                        onToggled: sheet.editor.includeInAll = checked
                    }
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: "An account can be in several profiles. Accounts in no profile are always in All."
                        font.family: Theme.fontFamily; font.pixelSize: 11
                        color: Theme.colors.inkSoft
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Button {
                visible: !sheet.editor.isNew
                text: "Delete Profile\u2026"
                onClicked: deleteConfirm.open()
            }
            Item { Layout.fillWidth: true }
            Button { text: "Cancel"; onClicked: sheet.reject() }
            Button {
                objectName: "profileCommit"
                text: sheet.editor.commitTitle
                enabled: sheet.editor.canCommit
                highlighted: true
                onClicked: sheet.editor.commit()
            }
        }
    }

    Dialog {
        id: deleteConfirm
        anchors.centerIn: parent
        modal: true
        title: sheet.editor.deleteQuestion
        Label { text: "Its accounts and mail stay; only the group is removed." }
        footer: DialogButtonBox {
            Button { text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button { text: "Delete Profile"; DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole; onClicked: { deleteConfirm.close(); sheet.editor.deleteProfile() } }
        }
    }
}
