// The Writing pane's background-helper switch and, under it, its status footer.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    Layout.fillWidth: true
    spacing: 4
    Component.onCompleted: backgroundHelper.shown()
    PrefSwitch {
        setting: "backgroundHelper"
        label: backgroundHelper.title
        detail: backgroundHelper.note
        checked: backgroundHelper.switchedOn
        onToggled: (on) => backgroundHelper.setOn(on)
    }
    LoginItemStatusFooter {
        objectName: "backgroundHelperError"
        note: backgroundHelper.statusNote
        error: backgroundHelper.error
    }
}
