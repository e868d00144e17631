// `glyph` is the tile's glyph (TileGlyph): a symbol, an emoji or initials.
// A clickable rounded tile for a profile or an account in a grid: glyph, unread count, status
// glyph and a one-line title; it shows selection and hover. Spoken as "Clients, 1200 unread, quiet".
// Usage: ProfileTile { title: "Clients"; glyph: ({ symbol: "person.2" }); count: 12
//                      isSelected: true; status: "quiet"; action: () => pick(profile) }
//        glyph: ({ symbol: name }), ({ monogram: text }) or ({ account: name, colorIndex: n });
//        tint: a colour for the symbol and monogram glyphs, or undefined.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Item {
    id: tile
    property string title
    property var glyph: ({ symbol: "tray" })
    property int count: 0
    property bool isSelected: false
    property string status: "none"
    property var tint: undefined
    property var action: null
    // A tile inside a control of its own (a sidebar tile with its menus and drags, a preview) takes
    // no input and leaves the accessibility to it: `hoveredOutside` then gives the hover look.
    property bool takesInput: true
    property bool hoveredOutside: false
    readonly property bool hovering: takesInput ? button.hovered : hoveredOutside

    readonly property var look: Blocks.profileTile(title, count, status, isSelected, hovering)
    // A change of selection moves every colour of the tile together, from its unselected look to
    // its selected one (or back) over 0.18 s, and at once with Reduce Motion. Hover is no
    // selection: it changes the unselected look at once.
    property real selection: isSelected ? 1 : 0
    Behavior on selection {
        enabled: !Theme.reduceMotion
        NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
    }
    // The unselected and the selected value of one part of the look, as the tile is hovered now.
    function ends(role) {
        return [Blocks.profileTile(title, count, status, false, hovering)[role],
                Blocks.profileTile(title, count, status, true, hovering)[role]]
    }
    function shown(role) {
        const [off, on] = ends(role)
        const from = Theme.colors[off], to = Theme.colors[on], t = selection
        return Qt.rgba(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                       from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t)
    }
    function shownWidth() {
        const [off, on] = ends("borderWidth")
        return off + (on - off) * selection
    }
    readonly property color glyphColor: tint !== undefined && tint !== null ? tint : shown("glyphColor")

    implicitWidth: 96
    implicitHeight: 48
    height: 48

    AbstractButton {
        id: button
        anchors.fill: parent
        enabled: tile.takesInput
        hoverEnabled: true
        leftPadding: 8
        rightPadding: 8
        topPadding: 7
        bottomPadding: 7
        onClicked: if (typeof tile.action === "function") tile.action()
        ToolTip.visible: hovered && tile.title.length > 0
        ToolTip.delay: 600
        ToolTip.text: tile.title
        Accessible.ignored: !tile.takesInput
        Accessible.role: Accessible.Button
        Accessible.name: tile.look.label
        Accessible.selected: tile.isSelected

        background: Rectangle {
            objectName: "profileTileFace"
            radius: 9
            color: tile.shown("fill")
            border.width: tile.shownWidth()
            border.color: tile.shown("border")
            antialiasing: true
        }

        contentItem: Item {
            Item {
                objectName: "profileTileGlyph"
                anchors.left: parent.left
                anchors.top: parent.top
                width: glyphSymbol.visible ? glyphSymbol.width : monogram.visible ? monogram.implicitWidth : 16
                height: 16
                KitSymbol {
                    id: glyphSymbol
                    visible: tile.glyph.symbol !== undefined
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: visible ? tile.glyph.symbol : ""
                    size: 15
                    color: tile.glyphColor
                }
                Text {
                    textFormat: Text.PlainText
                    id: monogram
                    visible: tile.glyph.monogram !== undefined
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "profileTileMonogram"
                    text: visible ? Blocks.monogram(tile.glyph.monogram) : ""
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: tile.glyphColor
                }
                AccountAvatar {
                    visible: tile.glyph.account !== undefined
                    anchors.verticalCenter: parent.verticalCenter
                    name: visible ? tile.glyph.account : ""
                    colorIndex: tile.glyph.colorIndex !== undefined ? tile.glyph.colorIndex : 0
                    size: 16
                    Accessible.ignored: true
                }
            }
            Row {
                anchors.right: parent.right
                anchors.top: parent.top
                spacing: 4
                KitSymbol {
                    visible: tile.look.statusSymbol.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: tile.look.statusSymbol
                    size: 9
                    color: Theme.colors[tile.look.statusColor]
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "profileTileCount"
                    visible: tile.look.countText.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.look.countText
                    font: Theme.tokenFont("tileCount")
                    color: tile.shown("countColor")
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "profileTileTitle"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                text: tile.title
                font: Theme.tokenFont("tileTitle")
                color: tile.shown("titleColor")
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
