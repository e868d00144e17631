// The keyboard hint after a soft button's label ("↩"): the shortcut's symbol, smaller and dimmed
// over the label's colour. Decorative: assistive technologies read the label only.
import QtQuick
import Corvane.Kit

Text {
    property string symbol
    text: symbol
    textFormat: Text.PlainText
    font.family: Theme.fontFamily
    font.pixelSize: SoftGlass.typography.keycap
    opacity: 0.55
    Accessible.ignored: true
}
