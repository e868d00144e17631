// Which new mail notifies, and for each account whether it notifies, with which sound and during
// which quiet hours. Both sections wait while new-mail notifications are off; their values stay.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Settings

ColumnLayout {
    id: section
    required property bool notificationsEnabled
    spacing: 18
    // The account rows left open, by account, so that a row stays open when the rows shift.
    property var openRows: []
    function toggleOpen(id) {
        openRows = openRows.indexOf(id) >= 0 ? openRows.filter(each => each !== id) : openRows.concat([id])
    }
    NotificationRulesModel {
        id: rules
    }
    // The window is known once the pane is complete.
    Component.onCompleted: rules.store = ApplicationWindow.window ? ApplicationWindow.window.store : null

    PrefSection {
        enabled: section.notificationsEnabled
        footer: "Screened and blocked senders never notify. Quiet hours hide banners; the tray badge still counts."
        PrefPicker {
            setting: "notifyScope"
            label: "Notify for"
            choices: rules.scopeChoices
            currentIndex: rules.scopeIndex
            onActivated: (index) => rules.setScope(index)
        }
    }
    PrefSection {
        visible: rules.accounts.length > 0
        enabled: section.notificationsEnabled
        header: "Accounts"
        // One row for each account, kept as the values change (a switch turned keeps the keys),
        // reading its account's values from the list handed back after each change.
        Repeater {
            model: rules.accounts.length
            delegate: PrefAnchor {
                id: accountRow
                required property int index
                readonly property var account: rules.accounts[index] || ({})
                readonly property bool expanded: section.openRows.indexOf(account.id) >= 0
                objectName: index === 0 ? "settingAnchor_accountNotifications" : "accountNotificationRow"
                setting: "accountNotifications"
                active: index === 0
                Layout.fillWidth: true
                implicitHeight: column.implicitHeight

                ColumnLayout {
                    id: column
                    width: parent.width
                    spacing: 8
                    DisclosureButton {
                        objectName: "accountNotificationLabel"
                        expanded: accountRow.expanded
                        Accessible.name: accountRow.account.email + ", " + accountRow.account.caption
                        onClicked: section.toggleOpen(accountRow.account.id)
                        AccountRing { color: Blocks.accountColor(accountRow.account.colorIndex, Theme.dark); size: 9 }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "accountNotificationEmail"
                            text: accountRow.account.email
                            font: Theme.font("body")
                            color: Theme.colors.ink
                            elide: Text.ElideMiddle
                            Layout.fillWidth: true
                            HoverHandler { id: emailHover }
                            ToolTip.visible: emailHover.hovered && truncated
                            ToolTip.text: text
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "accountNotificationCaption"
                            text: accountRow.account.caption
                            font: Theme.font("caption")
                            color: Theme.colors.inkSoft
                        }
                    }
                    ColumnLayout {
                        visible: accountRow.expanded
                        spacing: 8
                        Layout.fillWidth: true
                        Layout.leftMargin: 18
                        PrefSwitch {
                            objectName: "accountNotificationsSwitch"
                            label: "Notifications"
                            checked: accountRow.account.enabled
                            onToggled: (on) => rules.setEnabled(accountRow.account.id, on)
                        }
                        ColumnLayout {
                            enabled: accountRow.account.enabled
                            spacing: 8
                            Layout.fillWidth: true
                            PrefPicker {
                                objectName: "accountSoundPicker"
                                label: "Sound"
                                choices: rules.soundChoices
                                currentIndex: accountRow.account.soundIndex
                                onActivated: (index) => rules.setSound(accountRow.account.id, index)
                            }
                            QuietHoursEditor {
                                hoursOn: accountRow.account.quietHoursOn
                                start: accountRow.account.quietStart
                                end: accountRow.account.quietEnd
                                allWeekend: accountRow.account.quietAllWeekend
                                onSwitched: (on) => rules.setQuietHoursOn(accountRow.account.id, on)
                                onStartPicked: (minutes) => rules.setQuietStart(accountRow.account.id, minutes)
                                onEndPicked: (minutes) => rules.setQuietEnd(accountRow.account.id, minutes)
                                onWeekendSwitched: (on) => rules.setQuietAllWeekend(accountRow.account.id, on)
                            }
                        }
                    }
                }
            }
        }
    }
}
