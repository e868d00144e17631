// The input dock's entry field: one plain line with no bezel of its own, sitting on the dock's
// surface, its placeholder in the tertiary colour. Return submits, whatever the text.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

TextField {
    id: field
    signal submit()

    background: null
    padding: 0
    font.family: Theme.fontFamily
    font.pixelSize: 14
    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.88) : Qt.rgba(0, 0, 0, 0.85)
    placeholderTextColor: Theme.dark ? Qt.rgba(1, 1, 1, 0.3) : Qt.rgba(0, 0, 0, 0.3)
    selectionColor: Theme.alpha(Theme.tokens.accent, 0.35)
    selectedTextColor: color
    Accessible.name: placeholderText
    onAccepted: submit()
}
