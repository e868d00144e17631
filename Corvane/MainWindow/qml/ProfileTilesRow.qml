// The profile switcher at the top of the sidebar: All, each profile, or New Profile while there is
// none; each tile with its unread count and a mark when an account needs attention or it is quiet.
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

    GridLayout {
        id: grid
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 4 }
        columns: Math.max(1, Math.floor((width + columnSpacing) / (64 + columnSpacing)))
        columnSpacing: 6
        rowSpacing: 6

        Repeater {
            model: row.model.tiles
            delegate: Rectangle {
                id: tile
                required property var modelData
                required property int index
                readonly property color tint: modelData.colorIndex >= 0
                                              ? row.model.accountColor(modelData.colorIndex, Theme.dark)
                                              : (modelData.isNewProfile ? Theme.colors.inkFaint : Theme.colors.accent)
                objectName: "profileTile"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                radius: 8
                color: modelData.selected ? Theme.alpha(tint, Theme.dark ? 0.28 : 0.16)
                                          : tileHover.hovered ? Theme.alpha(Theme.colors.ink, 0.06) : Theme.alpha(Theme.colors.ink, 0.03)
                border.width: modelData.selected ? 1.5 : 1
                border.color: modelData.selected ? tint : Theme.alpha(Theme.colors.ink, 0.08)
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title

                ToolTip.visible: tileHover.hovered
                ToolTip.delay: 600
                ToolTip.text: modelData.help
                HoverHandler { id: tileHover }
                TapHandler {
                    onTapped: tile.modelData.isNewProfile ? row.editor.edit("") : row.model.selectProfile(tile.modelData.profileID)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    enabled: !tile.modelData.isNewProfile
                    onTapped: tileMenu.popup()
                }
                Menu {
                    id: tileMenu
                    MenuItem {
                        text: "Edit Profile…"
                        visible: tile.modelData.profileID.length > 0
                        height: visible ? implicitHeight : 0
                        onTriggered: row.editor.edit(tile.modelData.profileID)
                    }
                    MenuItem { text: "New Profile…"; onTriggered: row.editor.edit("") }
                }

                Item {
                    id: glyph
                    width: 18; height: 18
                    anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 7 }
                    SidebarSymbol {
                        anchors.centerIn: parent
                        visible: tile.modelData.symbol.length > 0
                        symbol: tile.modelData.symbol
                        size: 16
                        color: tile.tint
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        visible: tile.modelData.symbol.length === 0
                        text: tile.modelData.monogram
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
                    text: tile.modelData.title
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: tile.modelData.selected ? Font.DemiBold : Font.Normal
                    color: Theme.colors.ink
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "profileTileCount"
                    anchors { right: parent.right; top: parent.top; rightMargin: 5; topMargin: 3 }
                    text: tile.modelData.countText
                    visible: text.length > 0
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: Theme.colors.inkSoft
                }
                Rectangle {
                    visible: tile.modelData.mark.length > 0
                    anchors { left: glyph.right; top: glyph.verticalCenter; leftMargin: -4 }
                    width: 12; height: 12; radius: 6
                    color: Theme.colors.deep
                    SidebarSymbol {
                        anchors.centerIn: parent
                        size: 9
                        symbol: tile.modelData.mark === "attention" ? "exclamationmark.triangle.fill" : "moon.fill"
                        color: tile.modelData.mark === "attention" ? Theme.colors.alert : Theme.colors.inkFaint
                    }
                }
            }
        }
    }
}
