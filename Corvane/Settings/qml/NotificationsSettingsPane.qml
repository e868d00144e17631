// Notifications: new-mail notices and follow-up reminders.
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
    PrefSection {
        PrefSwitch {
            setting: "followUpReminders"
            label: "Notify me when a follow-up reminder is due"
            checked: settingsPreferences.revision, settingsPreferences.flag("followUpNotifications")
            onToggled: (on) => settingsPreferences.setFlag("followUpNotifications", on)
        }
    }
}
