// A pop-up picker of a settings sheet, in the sheet's colours in both appearances.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

ComboBox {
    // The value the picker shows, from its model's `valueRole`. A combo box resets its choice when
    // its choices change and reads none while they are still on their way, and neither runs a
    // binding on its index again, so the choice is set anew whenever either changes.
    property var chosenValue
    function showChosen() {
        const index = indexOfValue(chosenValue)
        if (currentIndex !== index)
            currentIndex = index
    }
    onChosenValueChanged: showChosen()
    onModelChanged: showChosen()
    onCountChanged: showChosen()
    Component.onCompleted: showChosen()

    font.family: Theme.fontFamily
    font.pixelSize: 13
    palette.button: Theme.flat.controlFill
    palette.buttonText: Theme.colors.ink
    palette.base: Theme.colors.card
    palette.text: Theme.colors.ink
    palette.window: Theme.colors.page
    palette.windowText: Theme.colors.ink
    palette.highlight: Theme.colors.accent
    palette.highlightedText: "white"
    palette.mid: Theme.colors.rule
    palette.dark: Theme.colors.inkSoft
}
