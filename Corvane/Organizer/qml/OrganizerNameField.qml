// The "Name" field of an organiser sheet: a plain text field, labelled for the screen reader.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

TextField {
    Accessible.name: "Name"
    selectByMouse: true
    font: Theme.font("body")
    color: Theme.colors.ink
    placeholderTextColor: Theme.colors.inkFaint
}
