// The profile switcher at the top of the sidebar: All, each profile, or New Profile while there is
// none; each tile with its unread count and a mark when an account needs attention or it is quiet.
// A profile tile dragged onto another takes its place; its context menu comes from the model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Item {
    id: row
    required property var model
    required property var editor
    objectName: "profileTiles"
    implicitHeight: grid.implicitHeight + 8
    Accessible.name: "Profiles"
    // The profile tile being dragged and the one it would take the place of ("" when none).
    property string dragID: ""
    property string dropID: ""
    function dropTile(dragged, onto) { row.model.dropTile(dragged, onto) }
    function tileAt(scenePoint) {
        for (let i = 0; i < tiles.count; ++i) {
            const each = tiles.itemAt(i)
            if (!each) continue
            const point = each.mapFromItem(null, scenePoint.x, scenePoint.y)
            if (each.contains(point)) return each
        }
        return null
    }

    // The menus stand beside the tiles, not in them: a tile built again while its menu is open
    // (its count or mark changed) leaves the menu as it is. Each is made when it first opens: the
    // window's first frame shows neither.
    property var allMenu: null
    property var tileMenu: null
    Component {
        id: allMenuComponent
        Menu {
            palette.window: Theme.colors.card
            palette.windowText: Theme.colors.ink
            palette.highlight: Theme.colors.accent
            palette.highlightedText: "white"
            ThemedMenuItem { objectName: "tileMenuItem"; text: "New Profile…"; onTriggered: row.editor.edit("") }
        }
    }
    Component {
        id: tileMenuComponent
        Menu {
            id: tileMenu
            objectName: "profileTileMenu"
            // A popup doesn't hand the window's palette to its items: both take the theme's colours.
            palette.window: Theme.colors.card
            palette.windowText: Theme.colors.ink
            palette.light: Theme.colors.card
            palette.mid: Theme.colors.rule
            palette.dark: Theme.colors.rule
            palette.highlight: Theme.colors.accent
            palette.highlightedText: "white"
            property string profileID: ""
            property var entries: []
            // The model's entries in its order; the dividers stand between the groups.
            function entry(action) {
                for (const each of entries) if (each.action === action) return each
                return null
            }
            ProfileTileMenuItem { owner: tileMenu; tiles: row.model; profileID: tileMenu.profileID; entryAction: "edit" }
            MenuSeparator {}
            ProfileTileMenuItem { owner: tileMenu; tiles: row.model; profileID: tileMenu.profileID; entryAction: "notificationsOn" }
            ProfileTileMenuItem { owner: tileMenu; tiles: row.model; profileID: tileMenu.profileID; entryAction: "resume" }
            ProfileTileMenuItem { owner: tileMenu; tiles: row.model; profileID: tileMenu.profileID; entryAction: "quietHour" }
            ProfileTileMenuItem { owner: tileMenu; tiles: row.model; profileID: tileMenu.profileID; entryAction: "quietTomorrow" }
            ProfileTileMenuItem { owner: tileMenu; tiles: row.model; profileID: tileMenu.profileID; entryAction: "notificationsOff" }
            MenuSeparator {}
            ProfileTileMenuItem { owner: tileMenu; tiles: row.model; profileID: tileMenu.profileID; entryAction: "delete" }
        }
    }

    TileGrid {
        id: grid
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 4 }
        minimumTileWidth: 64

        Repeater {
            id: tiles
            model: row.model.tiles
            // Each tile is one element for a screen reader: its title, its press, and "Edit
            // Profile" for a profile's tile.
            delegate: NamedActionsItem {
                id: tile
                required accessibleActions
                required property int index
                required property string profileID
                required property bool isNewProfile
                required property string title
                required property string symbol
                required property string monogram
                required property int count
                required property bool selected
                required property string mark
                required property int colorIndex
                required property string help
                readonly property color tint: tile.colorIndex >= 0
                                              ? Blocks.accountColor(tile.colorIndex, Theme.dark)
                                              : (tile.isNewProfile ? Theme.colors.inkFaint : Theme.colors.accent)
                objectName: "profileTile"
                height: face.height
                opacity: row.dragID.length > 0 && row.dragID === profileID ? 0.55 : 1
                Accessible.role: Accessible.Button
                // As the tile shows it: "Clients, 1200 unread, quiet", and whether it is the chosen one.
                Accessible.name: face.look.label
                Accessible.selectable: !tile.isNewProfile
                Accessible.selected: tile.selected
                Accessible.onPressAction: tile.isNewProfile ? row.editor.edit("") : row.model.selectProfile(profileID)
                onAccessibleActionChosen: (name) => row.model.tileAccessibleAction(tile.profileID, name)

                ProfileTile {
                    id: face
                    anchors.left: parent.left
                    anchors.right: parent.right
                    takesInput: false
                    hoveredOutside: tileHover.hovered
                    title: tile.title
                    glyph: tile.symbol.length > 0 ? ({ symbol: tile.symbol }) : ({ monogram: tile.monogram })
                    count: tile.count
                    isSelected: tile.selected
                    status: tile.mark === "attention" ? "needsAttention" : tile.mark === "quiet" ? "quiet" : "none"
                    tint: tile.tint
                }
                // The tile a dragged one would take the place of.
                Rectangle {
                    anchors.fill: parent
                    visible: row.dropID === tile.profileID && tile.profileID.length > 0
                    radius: 9
                    color: "transparent"
                    border.width: 1.5
                    border.color: Theme.colors.accent
                }

                ToolTip.visible: tileHover.hovered
                ToolTip.delay: 600
                ToolTip.text: tile.help
                HoverHandler { id: tileHover }
                TapHandler {
                    onTapped: tile.isNewProfile ? row.editor.edit("") : row.model.selectProfile(tile.profileID)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    enabled: !tile.isNewProfile
                    onTapped: {
                        if (tile.profileID.length > 0) {
                            if (!row.tileMenu) row.tileMenu = tileMenuComponent.createObject(row)
                            row.tileMenu.profileID = tile.profileID
                            row.tileMenu.entries = row.model.tileMenu(tile.profileID)
                            row.tileMenu.popup()
                        } else {
                            if (!row.allMenu) row.allMenu = allMenuComponent.createObject(row)
                            row.allMenu.popup()
                        }
                    }
                }
                // Profile tiles reorder by dragging one onto another.
                DragHandler {
                    id: tileDrag
                    enabled: tile.profileID.length > 0
                    target: null
                    // The tile under the pointer becomes the drop target. Also when the drag takes
                    // over: a quick drag (or a busy machine merging the moves) may bring no move after.
                    function track() {
                        const over = row.tileAt(centroid.scenePosition)
                        row.dropID = over && over.profileID.length > 0 && over.profileID !== tile.profileID ? over.profileID : ""
                    }
                    onActiveChanged: {
                        if (active) {
                            row.dragID = tile.profileID
                            track()
                            return
                        }
                        const dragged = row.dragID
                        const onto = row.dropID
                        row.dragID = ""
                        row.dropID = ""
                        // Moving rebuilds the tiles, this one too: not from inside its own handler.
                        if (dragged.length > 0 && onto.length > 0) Qt.callLater(row.dropTile, dragged, onto)
                    }
                    onCentroidChanged: if (active) track()
                }
            }
        }
    }
}
