// Its sections: dark mail (DarkMailSettingsSection), the reader font (ReaderFontSettingsSection)
// and conversations (ConversationSettingsSection).
// Reading: mail in dark mode, the reader font, conversations, the message list and its swipes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    readonly property var darkModes: [
        { label: "Adapt Simple Mail", value: "adapt" },
        { label: "Always Light", value: "alwaysLight" },
        { label: "Always Dark", value: "alwaysDark" }
    ]
    readonly property var bodyFonts: [ { label: "System", value: "system" }, { label: "Serif", value: "serif" } ]
    function indexOf(list, value) {
        for (let i = 0; i < list.length; ++i) if (list[i].value === value) return i
        return -1
    }

    PrefSection {
        footer: settingsPreferences.darkMailFooter
        PrefPicker {
            setting: "darkMail"
            label: "Mail in dark mode"
            choices: darkModes
            textRole: "label"
            currentIndex: settingsPreferences.revision, indexOf(darkModes, settingsPreferences.text("readerDarkMailMode"))
            onActivated: (index) => settingsPreferences.setText("readerDarkMailMode", darkModes[index].value)
        }
    }
    PrefSection {
        footer: "Used for the text of simple and plain-text mail. Designed mail keeps its own fonts."
        PrefPicker {
            setting: "readerFont"
            label: "Reader font"
            choices: bodyFonts
            textRole: "label"
            currentIndex: settingsPreferences.revision, indexOf(bodyFonts, settingsPreferences.text("readerBodyFont"))
            onActivated: (index) => settingsPreferences.setText("readerBodyFont", bodyFonts[index].value)
        }
    }
    PrefSection {
        header: "Conversations"
        footer: "Own rows show up to three messages formatted at a time. Quoted text folds behind “Show quoted text” either way (Q)."
        PrefSwitch {
            setting: "conversationView"
            label: "Group messages by conversation"
            checked: settingsPreferences.revision, settingsPreferences.flag("conversationView")
            onToggled: (on) => settingsPreferences.setFlag("conversationView", on)
        }
        PrefSwitch {
            setting: "bubbles"
            label: "Show conversations as chat bubbles"
            switchEnabled: settingsPreferences.bubblesEnabled
            checked: settingsPreferences.revision, settingsPreferences.flag("bubbleConversation")
            onToggled: (on) => settingsPreferences.setFlag("bubbleConversation", on)
        }
        PrefSwitch {
            setting: "nativeThreadRows"
            label: "Show each message as its own row"
            switchEnabled: settingsPreferences.nativeRowsEnabled
            checked: settingsPreferences.revision, settingsPreferences.flag("readerNativeThreadRows")
            onToggled: (on) => settingsPreferences.setFlag("readerNativeThreadRows", on)
        }
    }
    MessageListSettingsSection { store: ApplicationWindow.window ? ApplicationWindow.window.store : null }
    ListSwipeSettingsSection { store: ApplicationWindow.window ? ApplicationWindow.window.store : null }
}
