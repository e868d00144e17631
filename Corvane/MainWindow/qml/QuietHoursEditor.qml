// Quiet hours: the switch, the daily period (hours and minutes) and whole weekends. Every change is
// written to the editor's draft at once.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: quiet
    required property var editor
    spacing: 2

    Switch {
        objectName: "quietHours"
        text: "Quiet hours"
        checked: quiet.editor.quietHoursOn
        onToggled: quiet.editor.quietHoursOn = checked
    }
    RowLayout {
        visible: quiet.editor.quietHoursOn
        Layout.leftMargin: 8
        spacing: 6
        Label { text: "From" }
        SpinBox {
            objectName: "quietStartHour"
            from: 0; to: 23
            value: Math.floor(quiet.editor.quietStart / 60)
            onValueModified: quiet.editor.quietStart = value * 60 + quiet.editor.quietStart % 60
            textFromValue: function(v) { return (v < 10 ? "0" : "") + v }
        }
        Label { text: ":" }
        SpinBox {
            from: 0; to: 59
            value: quiet.editor.quietStart % 60
            onValueModified: quiet.editor.quietStart = Math.floor(quiet.editor.quietStart / 60) * 60 + value
            textFromValue: function(v) { return (v < 10 ? "0" : "") + v }
        }
        Label { text: "to" }
        SpinBox {
            objectName: "quietEndHour"
            from: 0; to: 23
            value: Math.floor(quiet.editor.quietEnd / 60)
            onValueModified: quiet.editor.quietEnd = value * 60 + quiet.editor.quietEnd % 60
            textFromValue: function(v) { return (v < 10 ? "0" : "") + v }
        }
        Label { text: ":" }
        SpinBox {
            from: 0; to: 59
            value: quiet.editor.quietEnd % 60
            onValueModified: quiet.editor.quietEnd = Math.floor(quiet.editor.quietEnd / 60) * 60 + value
            textFromValue: function(v) { return (v < 10 ? "0" : "") + v }
        }
    }
    Switch {
        visible: quiet.editor.quietHoursOn
        text: "Quiet all weekend"
        checked: quiet.editor.quietAllWeekend
        onToggled: quiet.editor.quietAllWeekend = checked
    }
}
