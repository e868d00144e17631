// Updates: the updater's own section.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    PrefAnchor {
        setting: "updates"
        Layout.fillWidth: true
        implicitHeight: updates.implicitHeight
        UpdatesSettingsView { id: updates; width: parent.width }
    }
}
