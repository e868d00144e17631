// A borderless one-line field of the compose header, bound to one text of the window's model:
// an edit goes to the model at once, a change the model makes comes back.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

TextField {
    id: field
    property string value
    signal edited(string text)

    text: value
    background: null
    leftPadding: 0
    rightPadding: 0
    font.family: Theme.fontFamily
    font.pixelSize: 13
    color: Theme.colors.ink
    placeholderTextColor: Theme.colors.inkFaint
    selectByMouse: true
    onTextEdited: edited(text)
}
