// Under a login-item switch: why the entry won't start (the desktop's startup settings keep it
// off), else the text of a failed change in red, else nothing.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

Text {
    property string note
    property string error
    visible: text.length > 0
    text: note.length > 0 ? note : error
    textFormat: Text.PlainText
    font: Theme.font("footnote")
    color: note.length > 0 ? Theme.colors.inkSoft : Theme.colors.alert
    wrapMode: Text.Wrap
    Layout.fillWidth: true
}
