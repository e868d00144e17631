// General: appearance and theme, the default mail app and opening at login, the panel icon and the
// unread badge.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    PrefSection {
        PrefAnchor { setting: ""; Layout.fillWidth: true; implicitHeight: appearance.implicitHeight
            TandrelAppearanceSettings { id: appearance; width: parent.width }
        }
    }
    PrefSection {
        DefaultMailAppSettingsRow { model: defaultMailApp }
        OpenAtLoginRow { model: appLoginItem }
    }
    PrefSection {
        PrefSwitch {
            setting: "menuBar"
            label: "Show Corvane in the menu bar"
            checked: corvaneApp.menuBarShown
            onToggled: (on) => corvaneApp.menuBarShown = on
        }
        PrefSwitch {
            setting: "dockBadge"
            label: "Show unread count on the panel icon"
            checked: settingsPreferences.revision, settingsPreferences.flag("dockBadgeEnabled")
            onToggled: (on) => settingsPreferences.setFlag("dockBadgeEnabled", on)
        }
    }
}
