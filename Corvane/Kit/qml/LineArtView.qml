// The envelope (EnvelopeShape) and in-tray (TrayShape) outlines are drawn here.
// A small drawing for an empty pane, `size` wide and 0.78 of that high: the envelope or in-tray
// outline drawn with a thin faint line, or a symbol ("magnifier", or `symbol` for "symbol").
// Usage: LineArtView { art: "envelope"; size: 56 }  or  LineArtView { art: "symbol"; symbol: "tray" }
import QtQuick
import Corvane.Kit

Item {
    id: view
    property string art: "envelope"   // "symbol", "envelope", "tray" or "magnifier"
    property string symbol
    property real size: 56
    readonly property bool outline: art === "envelope" || art === "tray"

    width: size
    height: 0.78 * size
    implicitWidth: width
    implicitHeight: height
    Accessible.ignored: true

    Canvas {
        id: canvas
        objectName: "lineArtOutline"
        anchors.fill: parent
        visible: view.outline
        antialiasing: true
        readonly property string path: view.outline ? Blocks.lineArtPath(view.art, width, height) : ""
        readonly property color stroke: Theme.colors.inkFaint
        onPathChanged: requestPaint()
        onStrokeChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            if (path.length === 0) return;
            ctx.strokeStyle = stroke;
            ctx.lineWidth = 1.25;
            ctx.lineCap = "butt";
            ctx.lineJoin = "round";
            ctx.miterLimit = 10;
            ctx.path = path;
            ctx.stroke();
        }
    }
    KitSymbol {
        anchors.centerIn: parent
        visible: !view.outline
        symbol: visible ? Blocks.lineArtSymbol(view.art, view.symbol) : ""
        size: Math.round(0.62 * view.size)
        color: Theme.colors.inkFaint
    }
}
