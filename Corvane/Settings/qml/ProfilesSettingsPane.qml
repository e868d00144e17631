// Its two sections: the profiles list (ProfilesListSection) and their notifications
// (ProfilesNotificationsSection).
// Profiles: the profiles in the sidebar's order, each renamed in place, moved, opened in the
// profile editor or deleted after a question; the starter profiles while there are none; and each
// profile's notifications, quiet hours and "Show in All". What shows lives in profilesPane.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Settings

ColumnLayout {
    id: pane
    readonly property Item profilesRoot: pane
    spacing: 18
    ProfilesPaneModel {
        id: profilesPane
    }
    // The pane's own profile editor: its sheet opens over the settings window.
    ProfileEditorModel {
        id: paneEditor
        followsCenter: false
    }
    // The window is known once the pane is complete.
    Component.onCompleted: {
        const store = ApplicationWindow.window ? ApplicationWindow.window.store : null
        profilesPane.store = store
        paneEditor.store = store
    }
    // Built when a profile is opened, and loaded by file name; the sheet is no part of the layout.
    Loader {
        visible: false
        active: paneEditor.open
        Component.onCompleted: setSource("ProfileEditorSheet.qml", { parent: Overlay.overlay, editor: paneEditor })
    }
    // The profile the delete question is about, and the row being dragged and where it would land.
    property var confirming: null
    property int dragRow: -1
    property int dropRow: -1
    function moveRow(from, to) { profilesPane.moveRow(from, to) }
    // The notification rows left open: the rows are built anew after each change.
    property var openRows: []
    function toggleOpen(id) {
        openRows = openRows.indexOf(id) >= 0 ? openRows.filter(each => each !== id) : openRows.concat([id])
    }

    PrefSection {
        header: "Profiles"
        footer: "Drag to reorder; the order is the sidebar's, and Alt+1\u2026Alt+9 switch to them (Alt+0 for All). An account can be in several profiles."

        Text {
            textFormat: Text.PlainText
            objectName: "profilesEmpty"
            visible: !profilesPane.hasProfiles
            text: "No profiles yet. A profile groups accounts \u2014 Work, Home, Clients \u2014 so you can switch the sidebar, All Inboxes and search between them, and quiet a whole group at once."
            font: Theme.font("caption")
            color: Theme.colors.inkSoft
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        ColumnLayout {
            id: list
            visible: profilesPane.hasProfiles
            spacing: 0
            Layout.fillWidth: true
            Repeater {
                model: profilesPane.rows
                delegate: PrefAnchor {
                    id: profileRow
                    required property var modelData
                    required property int index
                    objectName: index === 0 ? "settingAnchor_profiles" : "profileRow"
                    setting: "profiles"
                    active: index === 0
                    Layout.fillWidth: true
                    implicitHeight: rowLayout.implicitHeight + 10
                    z: rowDrag.active ? 2 : 0
                    opacity: rowDrag.active ? 0.85 : 1
                    // Dragged up or down, the row follows the pointer and lands on the row it is
                    // dropped over.
                    readonly property int dropIndex: Math.max(0, Math.min(profilesPane.rows.length - 1,
                        index + Math.round(rowDrag.translation.y / height)))
                    transform: Translate { y: rowDrag.active ? rowDrag.translation.y : 0 }
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.displayName

                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: rowDrag.active ? Theme.colors.card : "transparent"
                        border.width: rowDrag.active ? 1 : 0
                        border.color: Theme.colors.rule
                    }
                    Rectangle {
                        visible: profileRow.index > 0
                        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 38 }
                        height: 1
                        color: Theme.flat.hairlineBorder
                    }
                    DragHandler {
                        id: rowDrag
                        target: null
                        xAxis.enabled: false
                        cursorShape: active ? Qt.ClosedHandCursor : Qt.ArrowCursor
                        onActiveChanged: if (!active) Qt.callLater(pane.moveRow, profileRow.index, profileRow.dropIndex)
                    }
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: (eventPoint) => rowMenu.popup(profileRow, eventPoint.position.x, eventPoint.position.y)
                    }
                    Menu {
                        id: rowMenu
                        palette.window: Theme.colors.card
                        palette.windowText: Theme.colors.ink
                        palette.highlight: Theme.colors.accent
                        palette.highlightedText: "white"
                        ThemedMenuItem { objectName: "profileRowMenuItem"; text: "Edit Profile\u2026"; onTriggered: paneEditor.edit(profileRow.modelData.id) }
                        ThemedMenuItem {
                            objectName: "profileRowMenuItem"
                            text: "Move Up"
                            enabled: profileRow.modelData.canMoveUp
                            onTriggered: profilesPane.moveBy(profileRow.modelData.id, -1)
                        }
                        ThemedMenuItem {
                            objectName: "profileRowMenuItem"
                            text: "Move Down"
                            enabled: profileRow.modelData.canMoveDown
                            onTriggered: profilesPane.moveBy(profileRow.modelData.id, 1)
                        }
                        MenuSeparator {}
                        ThemedMenuItem {
                            objectName: "profileRowMenuItem"
                            text: "Delete Profile\u2026"
                            destructive: true
                            onTriggered: pane.confirming = profileRow.modelData
                        }
                    }

                    RowLayout {
                        id: rowLayout
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                        spacing: 12
                        ProfileGlyph {
                            symbol: profileRow.modelData.symbol
                            monogram: profileRow.modelData.monogram
                            colorIndex: profileRow.modelData.colorIndex
                            size: 26
                        }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            TextField {
                                id: nameField
                                objectName: "profileNameField"
                                placeholderText: "Profile name"
                                Accessible.name: "Profile name"
                                font: Theme.font("body")
                                background: Item {}
                                leftPadding: 0
                                Layout.fillWidth: true
                                // The saved name, unless the person is typing.
                                readonly property string saved: profileRow.modelData.name
                                Component.onCompleted: text = saved
                                onSavedChanged: if (!activeFocus) text = saved
                                function commit() { text = profilesPane.rename(profileRow.modelData.id, text) }
                                onAccepted: commit()
                                onActiveFocusChanged: if (!activeFocus) commit()
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "profileSummary"
                                text: profileRow.modelData.summary
                                font: Theme.font("caption")
                                color: Theme.colors.inkSoft
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                Layout.fillWidth: true
                                HoverHandler { id: summaryHover }
                                ToolTip.visible: summaryHover.hovered && truncated
                                ToolTip.delay: 600
                                ToolTip.text: text
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "profileShortcut"
                            text: profileRow.modelData.shortcut
                            font: Theme.font("caption")
                            color: Theme.colors.inkFaint
                            Accessible.name: text.length > 0 ? "Shortcut " + text : ""
                            Layout.minimumWidth: 40
                            horizontalAlignment: Text.AlignRight
                        }
                        Button {
                            objectName: "profileAccountsButton"
                            text: "Accounts\u2026"
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: "Choose this profile's accounts, symbol and colour"
                            onClicked: paneEditor.edit(profileRow.modelData.id)
                        }
                    }
                }
            }
        }
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Button {
                objectName: "newProfileButton"
                text: "New Profile\u2026"
                onClicked: paneEditor.edit("")
            }
            Button {
                objectName: "createWorkAndHome"
                visible: profilesPane.showsSuggestion
                text: "Create Work and Home"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: profilesPane.suggestionHelp
                onClicked: profilesPane.createSuggestions()
            }
            Item { Layout.fillWidth: true }
        }
    }

    PrefSection {
        visible: profilesPane.hasProfiles
        header: "Notifications"
        footer: "An account notifies unless every profile it's in is quiet. Verification codes still show silently (Privacy \u25B8 Verification Codes), and the tray badge always counts."
        Repeater {
            model: profilesPane.notificationRows
            delegate: ProfileNotificationRow {
                required property var modelData
                required property int index
                row: modelData
                pane: profilesPane
                expanded: profilesRoot.openRows.indexOf(modelData.id) >= 0
                onToggled: profilesRoot.toggleOpen(modelData.id)
                setting: "profileQuietHours"
                active: index === 0
                Layout.fillWidth: true
            }
        }
    }

    Dialog {
        id: deleteQuestion
        objectName: "profileDeleteQuestion"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: pane.confirming !== null
        title: pane.confirming ? pane.confirming.deleteQuestion : ""
        onClosed: pane.confirming = null
        footer: DialogButtonBox {
            Button { text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button {
                objectName: "profileDeleteConfirm"
                text: "Delete Profile"
                palette.buttonText: Theme.colors.alert
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: {
                    if (pane.confirming) profilesPane.deleteProfile(pane.confirming.id)
                    deleteQuestion.close()
                }
            }
            onRejected: deleteQuestion.close()
        }
    }
}
