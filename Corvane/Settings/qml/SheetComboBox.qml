// A pop-up picker of a settings sheet, in the sheet's colours in both appearances.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

ComboBox {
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
