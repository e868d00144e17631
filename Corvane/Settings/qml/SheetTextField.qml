// A text field of a settings sheet, drawn on the sheet's card colour in both appearances: a sheet
// is a pop-up, whose controls would otherwise take the light default palette.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

TextField {
    color: Theme.colors.ink
    placeholderTextColor: Theme.colors.inkFaint
    selectionColor: Theme.colors.accent
    selectedTextColor: "white"
    font.family: Theme.fontFamily
    font.pixelSize: 13
    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 26
        radius: 5
        color: Theme.colors.card
        border.color: parent.activeFocus ? Theme.colors.accent : Theme.colors.rule
    }
}
