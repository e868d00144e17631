// Privacy: what the app shows outside itself.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    PrefSection {
        header: "After Copying a Code"
        footer: settingsPreferences.codeTidyFooter
        visible: settingsPreferences.codeTidyRows.length > 0
        Repeater {
            model: settingsPreferences.codeTidyRows
            delegate: PrefSwitch {
                required property var modelData
                required property int index
                setting: "codeTidy"
                active: index === 0
                label: modelData.label
                checked: modelData.on
                onToggled: (on) => settingsPreferences.setCodeTidy(modelData.id, on)
            }
        }
    }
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
