// A text field of a settings sheet, drawn on the sheet's card colour in both appearances: a sheet
// is a pop-up, whose controls would otherwise take the light default palette.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

TextField {
    id: field
    // What a password field is called. Qt Quick hides a password field's name from a screen
    // reader along with its text, so the name is told in the description, before the prompt.
    property string passwordName: ""
    accessibleDescription: [passwordName, accessiblePrompt].filter((part) => part.length > 0).join(". ")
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
        border.color: field.activeFocus ? Theme.colors.accent : Theme.colors.rule
    }
}
