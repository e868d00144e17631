import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The reader column while several rows (or one sender group) are selected: how many, and buttons
// that act on all of them. Placed by the main window with the list's controller
// (`BulkSelectionPanel { controller: messageListView.controller; visible: controller.bulkCount > 0 }`).
Rectangle {
    id: panel
    objectName: "bulkSelectionPanel"
    required property var controller
    color: Theme.colors.page

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 20

        // A small stack of cards, one per selected conversation up to three.
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 96
            implicitHeight: 72
            Repeater {
                model: Math.min(3, panel.controller.bulkCount)
                delegate: Rectangle {
                    required property int index
                    width: 80
                    height: 54
                    x: 8 + index * 4
                    y: 12 - index * 6
                    z: -index
                    radius: 8
                    rotation: (index - 1) * 4
                    color: Theme.colors.card
                    border.color: Theme.colors.rule
                    Column {
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 6
                        Rectangle { width: 36; height: 5; radius: 2; color: Theme.alpha(Theme.colors.ink, 0.25) }
                        Rectangle { width: 52; height: 4; radius: 2; color: Theme.alpha(Theme.colors.ink, 0.12) }
                        Rectangle { width: 44; height: 4; radius: 2; color: Theme.alpha(Theme.colors.ink, 0.12) }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 4
            Accessible.role: Accessible.StaticText
            Accessible.name: panel.controller.bulkTitle + (panel.controller.bulkMessages.length > 0 ? ", " + panel.controller.bulkMessages : "")
            Label {
                objectName: "bulkTitle"
                Layout.alignment: Qt.AlignHCenter
                text: panel.controller.bulkTitle
                font: Theme.stationery(20, 600)
                color: Theme.colors.ink
            }
            Label {
                objectName: "bulkMessages"
                Layout.alignment: Qt.AlignHCenter
                visible: text.length > 0
                text: panel.controller.bulkMessages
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
                    ["toggleRead", panel.controller.bulkHasUnread ? "Mark Read" : "Mark Unread",
                     panel.controller.bulkHasUnread ? "envelope.open" : "envelope", "Mark all as read or unread (U)"],
                    ["toggleStar", panel.controller.bulkAllStarred ? "Unstar" : "Star", "star", "Star or unstar all (S)"],
                    ["snooze", "Snooze", "moon.zzz", "Snooze all (H)"]
                ]
                delegate: Button {
                    required property var modelData
                    objectName: "bulk_" + modelData[0]
                    Layout.minimumWidth: 96
                    implicitHeight: 34
                    text: modelData[1]
                    icon.source: "image://symbol/" + modelData[2] + "?color=" + encodeURIComponent(Theme.colors.ink.toString())
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: modelData[3]
                    onClicked: {
                        if (modelData[0] !== "snooze") return panel.controller.bulk(modelData[0])
                        snoozeMenu.choices = panel.controller.snoozeChoices()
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
        Repeater {
            model: snoozeMenu.choices
            delegate: MenuItem {
                required property var modelData
                text: modelData.title
                onTriggered: panel.controller.snoozeSelection(modelData.until)
            }
        }
    }
}
