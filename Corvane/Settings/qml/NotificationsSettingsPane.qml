// Notifications: new-mail notices, the rules of which mail notifies for which account, and
// follow-up reminders.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    PrefSection {
        footer: "New mail arrives instantly when the server supports push (IMAP IDLE), otherwise every 5 minutes."
        PrefSwitch {
            setting: "notifications"
            label: "Show notifications for new messages in Inbox"
            checked: settingsPreferences.revision, settingsPreferences.flag("notificationsEnabled")
            onToggled: (on) => settingsPreferences.setFlag("notificationsEnabled", on)
        }
    }
    NotificationRulesSection {
        Layout.fillWidth: true
        notificationsEnabled: settingsPreferences.revision, settingsPreferences.flag("notificationsEnabled")
    }
    PrefSection {
        PrefSwitch {
            setting: "followUpReminders"
            label: "Notify me when a follow-up reminder is due"
            checked: settingsPreferences.revision, settingsPreferences.flag("followUpNotifications")
            onToggled: (on) => settingsPreferences.setFlag("followUpNotifications", on)
        }
    }
}
