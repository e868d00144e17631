// A pop-up picker of the organiser's editors, in the sheet's colours in both appearances;
// `fitsContent` sizes it to its longest item instead of a fixed width.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

ComboBox {
    id: picker
    property bool fitsContent: false

    implicitHeight: 24
    font.family: Theme.fontFamily
    font.pixelSize: 12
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

    // Measured by a function, not by setting a text: a binding that sets what it reads loops.
    FontMetrics {
        id: metrics
        font: picker.font
    }
    implicitWidth: {
        if (!fitsContent)
            return 120
        let longest = 0
        const items = Array.isArray(model) ? model : []
        for (const item of items)
            longest = Math.max(longest, metrics.advanceWidth(String(item)))
        return Math.ceil(longest) + leftPadding + rightPadding + (indicator ? indicator.width : 0) + 8
    }
}
