// The General pane's open-at-login switch over the app's own autostart entry, with its status
// footer under it.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: row
    required property var model
    Layout.fillWidth: true
    spacing: 4
    Component.onCompleted: model.refresh()
    PrefSwitch {
        setting: "openAtLogin"
        label: "Open Corvane at login"
        checked: row.model.isEnabled
        onToggled: (on) => row.model.setEnabled(on)
    }
    LoginItemStatusFooter {
        objectName: "openAtLoginStatus"
        note: row.model.statusNote
        error: row.model.error
    }
}
