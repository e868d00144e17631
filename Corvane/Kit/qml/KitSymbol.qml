// One of the app's symbols (SymbolCatalogue.txt), tinted; a name the catalogue lacks shows a
// crossed box.
import QtQuick
import Corvane.Kit

Image {
    property string symbol
    property color color: Theme.colors.ink
    property int size: 16

    width: size
    height: size
    sourceSize: Qt.size(size * 2, size * 2)
    smooth: true
    mipmap: true
    fillMode: Image.PreserveAspectFit
    source: symbol.length > 0 ? "image://symbol/" + symbol + "?color=" + encodeURIComponent(color.toString()) : ""
    Accessible.ignored: true
}
