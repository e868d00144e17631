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
    // The account rows left open, by account.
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
        // Over the count, not the list: the list is made anew at every change, and rows made anew
        // would drop the keyboard focus from the control just changed (a quiet-hours field
        // stepped), its new value said of a control already gone.
        Repeater {
            model: rules.accounts.length
            delegate: PrefAnchor {
                id: accountRow
                required property int index
                readonly property var modelData: rules.accounts[index]
                readonly property bool expanded: section.openRows.indexOf(modelData.id) >= 0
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
                        Accessible.name: accountRow.modelData.email + ", " + accountRow.modelData.caption
                        onClicked: section.toggleOpen(accountRow.modelData.id)
                        AccountRing { color: Blocks.accountColor(accountRow.modelData.colorIndex, Theme.dark); size: 9 }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "accountNotificationEmail"
                            text: accountRow.modelData.email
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
                            text: accountRow.modelData.caption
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
                            checked: accountRow.modelData.enabled
                            onToggled: (on) => rules.setEnabled(accountRow.modelData.id, on)
                        }
                        ColumnLayout {
                            enabled: accountRow.modelData.enabled
                            spacing: 8
                            Layout.fillWidth: true
                            PrefPicker {
                                label: "Sound"
                                choices: rules.soundChoices
                                currentIndex: accountRow.modelData.soundIndex
                                onActivated: (index) => rules.setSound(accountRow.modelData.id, index)
                            }
                            QuietHoursEditor {
                                hoursOn: accountRow.modelData.quietHoursOn
                                start: accountRow.modelData.quietStart
                                end: accountRow.modelData.quietEnd
                                allWeekend: accountRow.modelData.quietAllWeekend
                                onSwitched: (on) => rules.setQuietHoursOn(accountRow.modelData.id, on)
                                onStartPicked: (minutes) => rules.setQuietStart(accountRow.modelData.id, minutes)
                                onEndPicked: (minutes) => rules.setQuietEnd(accountRow.modelData.id, minutes)
                                onWeekendSwitched: (on) => rules.setQuietAllWeekend(accountRow.modelData.id, on)
                            }
                        }
                    }
                }
            }
        }
    }
}
