// The Writing pane's background-helper switch and, under it, the text of a failed change in red.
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
    Text {
        objectName: "backgroundHelperError"
        visible: backgroundHelper.error.length > 0
        text: backgroundHelper.error
        textFormat: Text.PlainText
        font: Theme.font("footnote")
        color: Theme.colors.alert
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
