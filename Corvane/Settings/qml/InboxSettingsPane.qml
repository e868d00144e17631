// Inbox: the Screener, the inbox tabs, the organiser's own tabs and sidebar filters, and the muted
// conversations last.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    PrefSection {
        header: "Screener"
        footer: "New senders wait in the Screener until you allow or block them. Mail you already had is never screened, and nothing is deleted on the server."
        PrefSwitch {
            setting: "screener"
            label: "Screen first-time senders"
            checked: settingsPreferences.revision, settingsPreferences.flag("screener")
            onToggled: (on) => settingsPreferences.setFlag("screener", on)
        }
        RowLayout {
            visible: settingsPreferences.hasBlockedSenders
            Layout.fillWidth: true
            Text { text: "Blocked senders"; font: Theme.font("body"); color: Theme.colors.ink; Layout.fillWidth: true }
            Text { textFormat: Text.PlainText; text: settingsPreferences.blockedSendersText; font: Theme.font("body", true); color: Theme.colors.inkSoft }
        }
    }
    PrefSection {
        header: "Tabs"
        footer: "Primary, Updates, Promotions and Paper Trail, sorted on this computer. Right-click a message ▸ Move to Tab to correct it."
        PrefSwitch {
            setting: "splitInbox"
            label: "Split the inbox into tabs"
            checked: settingsPreferences.revision, settingsPreferences.flag("splitInbox")
            onToggled: (on) => settingsPreferences.setFlag("splitInbox", on)
        }
        RowLayout {
            visible: (settingsPreferences.revision, settingsPreferences.hasTabCorrections)
            Layout.fillWidth: true
            Text { text: "Your tab corrections"; font: Theme.font("body"); color: Theme.colors.ink; Layout.fillWidth: true }
            TandrelButton {
                objectName: "forgetTabCorrections"
                kind: "quiet"
                text: "Forget"
                onClicked: settingsPreferences.forgetTabCorrections()
            }
        }
    }
    // The organiser's sections: custom tabs and sidebar filters.
    OrganizerListsSettingsSections { Layout.fillWidth: true }
    MutedConversationsSection { store: ApplicationWindow.window ? ApplicationWindow.window.store : null }
}
