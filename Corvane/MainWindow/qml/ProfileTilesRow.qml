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
        const point = grid.mapFromItem(null, scenePoint.x, scenePoint.y)
        const child = grid.childAt(point.x, point.y)
        return child && child.objectName === "profileTile" ? child : null
    }

    // The menus stand beside the tiles, not in them: a tile built again while its menu is open
    // (its count or mark changed) leaves the menu as it is.
    Menu {
        id: allMenu
        palette.window: Theme.colors.card
        palette.windowText: Theme.colors.ink
        palette.highlight: Theme.colors.accent
        palette.highlightedText: "white"
        ThemedMenuItem { objectName: "tileMenuItem"; text: "New Profile…"; onTriggered: row.editor.edit("") }
    }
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

    GridLayout {
        id: grid
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 4 }
        columns: Math.max(1, Math.floor((width + columnSpacing) / (64 + columnSpacing)))
        columnSpacing: 6
        rowSpacing: 6

        Repeater {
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
                required property string countText
                required property bool selected
                required property string mark
                required property int colorIndex
                required property string help
                readonly property color tint: tile.colorIndex >= 0
                                              ? row.model.accountColor(tile.colorIndex, Theme.dark)
                                              : (tile.isNewProfile ? Theme.colors.inkFaint : Theme.colors.accent)
                objectName: "profileTile"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                opacity: row.dragID.length > 0 && row.dragID === profileID ? 0.55 : 1
                Accessible.role: Accessible.Button
                Accessible.name: tile.title
                Accessible.onPressAction: tile.isNewProfile ? row.editor.edit("") : row.model.selectProfile(profileID)
                onAccessibleActionChosen: (name) => row.model.tileAccessibleAction(tile.profileID, name)

                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: tile.selected ? Theme.alpha(tile.tint, Theme.dark ? 0.28 : 0.16)
                                         : tileHover.hovered ? Theme.alpha(Theme.colors.ink, 0.06) : Theme.alpha(Theme.colors.ink, 0.03)
                    border.width: tile.selected || row.dropID === tile.profileID && tile.profileID.length > 0 ? 1.5 : 1
                    border.color: row.dropID === tile.profileID && tile.profileID.length > 0 ? Theme.colors.accent
                                  : tile.selected ? tile.tint : Theme.alpha(Theme.colors.ink, 0.08)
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
                            tileMenu.profileID = tile.profileID
                            tileMenu.entries = row.model.tileMenu(tile.profileID)
                            tileMenu.popup()
                        } else {
                            allMenu.popup()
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
                Item {
                    id: glyph
                    width: 18; height: 18
                    anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 7 }
                    SidebarSymbol {
                        anchors.centerIn: parent
                        visible: tile.symbol.length > 0
                        symbol: tile.symbol
                        size: 16
                        color: tile.tint
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        visible: tile.symbol.length === 0
                        text: tile.monogram
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        color: tile.tint
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "profileTileTitle"
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 6; leftMargin: 4; rightMargin: 4 }
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.title
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: tile.selected ? Font.DemiBold : Font.Normal
                    color: Theme.colors.ink
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "profileTileCount"
                    anchors { right: parent.right; top: parent.top; rightMargin: 5; topMargin: 3 }
                    text: tile.countText
                    visible: text.length > 0
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: Theme.colors.inkSoft
                }
                Rectangle {
                    visible: tile.mark.length > 0
                    anchors { left: glyph.right; top: glyph.verticalCenter; leftMargin: -4 }
                    width: 12; height: 12; radius: 6
                    color: Theme.colors.deep
                    SidebarSymbol {
                        anchors.centerIn: parent
                        size: 9
                        symbol: tile.mark === "attention" ? "exclamationmark.triangle.fill" : "moon.fill"
                        color: tile.mark === "attention" ? Theme.colors.alert : Theme.colors.inkFaint
                    }
                }
            }
        }
    }
}
