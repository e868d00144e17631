// AI: conversation summaries and writing help.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    PrefSection {
        header: "Summaries"
        footer: "Written by the model below, or from the conversation's key sentences when no model is available."
        PrefSwitch {
            setting: "summaries"
            label: "TL;DR above long conversations"
            checked: settingsPreferences.revision, settingsPreferences.flag("threadSummaries")
            onToggled: (on) => settingsPreferences.setFlag("threadSummaries", on)
        }
    }
    PrefSection {
        header: "Writing Help"
        footer: "Off by default. Uses the model below and only runs when you click it. The quick reply suggestions under a message don't use a model and stay on."
        PrefSwitch {
            setting: "writingHelp"
            label: "Rewrite in compose and “More ideas” for replies"
            checked: settingsPreferences.revision, settingsPreferences.flag("aiWritingHelp")
            onToggled: (on) => settingsPreferences.setFlag("aiWritingHelp", on)
        }
    }
    Loader {
        active: typeof aiModel !== "undefined"
        source: "ModelSettingsSection.qml"
        Layout.fillWidth: true
    }
    Loader {
        active: typeof aiApps !== "undefined"
        source: "AIAppsSettingsSection.qml"
        Layout.fillWidth: true
    }
}
