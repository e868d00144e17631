// Quiet hours: the switch, the daily period (hours and minutes) and whole weekends. It shows the
// values it is given and reports each change at once; the owner stores it and hands the values back.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: quiet
    property bool hoursOn: false
    property int start: 0
    property int end: 0
    property bool allWeekend: false
    signal switched(bool on)
    signal startPicked(int minutes)
    signal endPicked(int minutes)
    signal weekendSwitched(bool on)
    spacing: 2

    Switch {
        objectName: "quietHours"
        text: "Quiet hours"
        checked: quiet.hoursOn
        onToggled: quiet.switched(checked)
    }
    // Each field is named for a screen reader: the labels around them are only drawn. The start
    // and the end each have a line, so that the four boxes fit a settings card.
    GridLayout {
        visible: quiet.hoursOn
        Layout.leftMargin: 8
        columns: 4
        columnSpacing: 6
        rowSpacing: 4
        Label { text: "From" }
        SpinBox {
            objectName: "quietStartHour"
            Accessible.name: "Quiet from, hour"
            from: 0; to: 23
            value: Math.floor(quiet.start / 60)
            onValueModified: quiet.startPicked(value * 60 + quiet.start % 60)
            textFromValue: function(v) { return (v < 10 ? "0" : "") + v }
        }
        Label { text: ":" }
        SpinBox {
            objectName: "quietStartMinutes"
            Accessible.name: "Quiet from, minutes"
            from: 0; to: 59
            value: quiet.start % 60
            onValueModified: quiet.startPicked(Math.floor(quiet.start / 60) * 60 + value)
            textFromValue: function(v) { return (v < 10 ? "0" : "") + v }
        }
        Label { text: "to" }
        SpinBox {
            objectName: "quietEndHour"
            Accessible.name: "Quiet until, hour"
            from: 0; to: 23
            value: Math.floor(quiet.end / 60)
            onValueModified: quiet.endPicked(value * 60 + quiet.end % 60)
            textFromValue: function(v) { return (v < 10 ? "0" : "") + v }
        }
        Label { text: ":" }
        SpinBox {
            objectName: "quietEndMinutes"
            Accessible.name: "Quiet until, minutes"
            from: 0; to: 59
            value: quiet.end % 60
            onValueModified: quiet.endPicked(Math.floor(quiet.end / 60) * 60 + value)
            textFromValue: function(v) { return (v < 10 ? "0" : "") + v }
        }
    }
    Switch {
        objectName: "quietAllWeekend"
        visible: quiet.hoursOn
        text: "Quiet all weekend"
        checked: quiet.allWeekend
        onToggled: quiet.weekendSwitched(checked)
    }
}
