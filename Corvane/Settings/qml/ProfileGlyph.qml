// One profile's small square badge in the Profiles pane: its symbol, or its monogram, in the
// profile's colour on a pale tile of that colour. The row beside it names the profile.
import QtQuick
import Corvane.Kit

Rectangle {
    id: glyph
    property string symbol
    property string monogram
    property int colorIndex: 0
    property int size: 26
    readonly property color tint: Blocks.accountColor(colorIndex, Theme.dark)
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    radius: 6
    color: Theme.alpha(tint, 0.12)
    Accessible.ignored: true

    KitSymbol {
        anchors.centerIn: parent
        visible: glyph.symbol.length > 0
        symbol: glyph.symbol
        size: Math.round(glyph.size * 0.5)
        color: glyph.tint
    }
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: glyph.symbol.length === 0
        text: glyph.monogram
        font.family: Theme.fontFamily
        font.pixelSize: Math.max(7, Math.round(glyph.size * 0.42))
        font.weight: Font.DemiBold
        color: glyph.tint
    }
}
