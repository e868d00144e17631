// One of the app's symbols (SymbolCatalogue.txt), tinted; a name the catalogue lacks shows a
// crossed box.
import QtQuick
import Corvane.Kit

Item {
    id: kitSymbol
    property string symbol
    property color color: Theme.colors.ink
    property int size: 16

    width: size
    height: size
    // What a layout gives a symbol it doesn't size itself: twice `size`, as the symbols have always
    // been laid out, so no layout moves.
    implicitWidth: size * 2
    implicitHeight: size * 2
    Accessible.ignored: true

    Image {
        // The square the symbol fills, whatever size a control gives the item.
        readonly property real drawn: Math.min(kitSymbol.width, kitSymbol.height)
        // Symbols were always drawn twice their size and reduced to it; one a layout shows at twice
        // its size is drawn straight at that size, as it always was.
        readonly property string smoothing: drawn >= 2 * kitSymbol.size ? "" : "&supersample=2"

        anchors.fill: parent
        // Drawn at exactly the pixels it covers (Qt scales the source size by the screen's pixel
        // ratio), smoothed by the provider, so the scene graph never scales or mipmaps it.
        sourceSize: Qt.size(drawn, drawn)
        smooth: true
        fillMode: Image.PreserveAspectFit
        source: kitSymbol.symbol.length > 0 && drawn > 0
                ? "image://symbol/" + kitSymbol.symbol + "?color=" + encodeURIComponent(kitSymbol.color.toString()) + smoothing
                : ""
    }
}
