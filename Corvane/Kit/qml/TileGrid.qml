// Lays tiles out in as many columns as fit, each at least `minimumTileWidth` and at most 120
// points wide, 8 points apart in both directions; the tiles are its children.
// Usage: TileGrid { minimumTileWidth: 80; width: parent.width; ProfileTile { ... } ProfileTile { ... } }
import QtQuick
import Corvane.Kit

Item {
    id: grid
    property real minimumTileWidth: 80
    default property alias content: layout.data
    readonly property int columns: Blocks.tileColumns(width, minimumTileWidth)
    readonly property real tileWidth: Blocks.tileColumnWidth(width, minimumTileWidth)

    implicitWidth: 3 * minimumTileWidth + 16
    implicitHeight: layout.implicitHeight
    height: implicitHeight

    Grid {
        id: layout
        columns: grid.columns
        columnSpacing: 8
        rowSpacing: 8
        onChildrenChanged: grid.sizeTiles()
    }
    onTileWidthChanged: sizeTiles()

    function sizeTiles() {
        for (let i = 0; i < layout.children.length; ++i) layout.children[i].width = tileWidth;
    }
}
