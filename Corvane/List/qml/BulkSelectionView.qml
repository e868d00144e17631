import QtQuick
import QtQml.Models
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The pile of up to three cards is StackedCards.
// The reader column while several rows (or one sender group) are selected: how many, and buttons
// that act on all of them. Placed by the main window with the list's bulk selection
// (`BulkSelectionView { selection: messageListView.controller.bulkSelection }`).
Rectangle {
    id: panel
    objectName: "bulkSelectionPanel"
    required property var selection
    color: Theme.colors.page

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 20

        // A small pile of cards, one per selected conversation up to three; the top one lies flat,
        // each below it turned 5 degrees more and 6 points further right. Decoration only.
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 88 + 12 + 8
            implicitHeight: 84
            Accessible.ignored: true
            readonly property int cards: Math.max(1, Math.min(3, panel.selection.count))
            Repeater {
                model: parent.cards
                delegate: Item {
                    required property int index
                    readonly property int above: parent.cards - 1 - index
                    width: 88
                    height: 64
                    x: 6 * above
                    y: (84 - 64) / 2 - 2 + 2 * index
                    rotation: 5 * above
                    Rectangle {
                        // The shadow: a hair below the card.
                        anchors.fill: parent
                        anchors.topMargin: 1
                        anchors.bottomMargin: -1
                        radius: 6
                        color: Qt.rgba(0, 0, 0, 0.06)
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: Theme.colors.card
                        border.color: Theme.colors.rule
                        Column {
                            anchors.left: parent.left
                            anchors.top: parent.top
                            anchors.margins: 10
                            spacing: 4
                            Repeater {
                                model: [34, 52, 44]
                                delegate: Rectangle {
                                    required property int modelData
                                    width: modelData
                                    height: 3
                                    radius: 1.5
                                    color: Theme.colors.rule
                                }
                            }
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 4
            Accessible.role: Accessible.StaticText
            Accessible.name: panel.selection.title + (panel.selection.messages.length > 0 ? ", " + panel.selection.messages : "")
            Label {
                textFormat: Text.PlainText
                objectName: "bulkTitle"
                Layout.alignment: Qt.AlignHCenter
                text: panel.selection.title
                font: Theme.stationery(20, 600)
                color: Theme.colors.ink
            }
            Label {
                textFormat: Text.PlainText
                objectName: "bulkMessages"
                Layout.alignment: Qt.AlignHCenter
                visible: text.length > 0
                text: panel.selection.messages
                font: Theme.font("subheadline", true)
                color: Theme.colors.inkSoft
            }
        }

        GridLayout {
            Layout.alignment: Qt.AlignHCenter
            columns: 3
            rowSpacing: 8
            columnSpacing: 8
            Repeater {
                model: [
                    ["archive", "Archive", "archivebox", "Archive all (E)"],
                    ["trash", "Trash", "trash", "Move all to Trash (#)"],
                    ["move", "Move", "folder", "Move all to a folder (V)"],
                    ["toggleRead", panel.selection.hasUnread ? "Mark Read" : "Mark Unread",
                     panel.selection.hasUnread ? "envelope.open" : "envelope.badge", "Mark all as read or unread (U)"],
                    ["toggleStar", panel.selection.allStarred ? "Unstar" : "Star",
                     panel.selection.allStarred ? "star.slash" : "star", "Star or unstar all (S)"],
                    ["snooze", "Snooze", "moon.zzz", "Snooze all (H)"]
                ]
                delegate: Button {
                    required property var modelData
                    objectName: "bulk_" + modelData[0]
                    Layout.minimumWidth: 96
                    implicitHeight: 34
                    enabled: modelData[0] !== "snooze" || !panel.selection.snoozed
                    text: modelData[1]
                    icon.source: "image://symbol/" + modelData[2] + "?color=" + encodeURIComponent(Theme.colors.ink.toString())
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: modelData[3]
                    onClicked: {
                        if (modelData[0] !== "snooze") return panel.selection.perform(modelData[0])
                        snoozeMenu.choices = panel.selection.snoozeChoices()
                        snoozeMenu.popup(this, 0, height)
                    }
                }
            }
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Shift-click or ⇧J / ⇧K to change the selection."
            font: Theme.font("subheadline")
            color: Theme.colors.inkSoft
        }
    }

    Menu {
        id: snoozeMenu
        objectName: "bulkSnoozeMenu"
        property var choices: []
        // The presets go in before the divider and "Custom…".
        Instantiator {
            model: snoozeMenu.choices
            delegate: MenuItem {
                required property var modelData
                text: modelData.title
                onTriggered: panel.selection.snooze(modelData.until)
            }
            onObjectAdded: (index, object) => snoozeMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => snoozeMenu.removeItem(object)
        }
        MenuSeparator {}
        MenuItem {
            objectName: "bulkSnoozeCustom"
            text: "Custom…"
            onTriggered: panel.selection.snoozeCustom()
        }
    }
}
