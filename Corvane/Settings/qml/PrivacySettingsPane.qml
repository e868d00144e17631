// Privacy: what the app shows outside itself.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    PrefSection {
        header: "Outside the App"
        PrefSwitch {
            setting: "widgetSubjects"
            label: "Hide subjects in widgets"
            checked: settingsPreferences.revision, settingsPreferences.flag("widgetHideSubjects")
            onToggled: (on) => settingsPreferences.setFlag("widgetHideSubjects", on)
        }
        PrefSwitch {
            setting: "spotlight"
            label: "Show recent mail in desktop search"
            checked: settingsPreferences.revision, settingsPreferences.flag("spotlightIndexing")
            onToggled: (on) => settingsPreferences.setFlag("spotlightIndexing", on)
        }
    }
}
