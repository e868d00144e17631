// The Inbox widget's view (InboxView): the newest unread conversations of the snapshot.
import QtQuick
import QtQuick.Layouts

WidgetTile {
    id: tile

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            Text {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignBaseline
                text: tile.widget.title
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: tile.board.textColor
            }
            Item { Layout.fillWidth: true }
            Text {
                textFormat: Text.PlainText
                objectName: "inboxUnread"
                Layout.alignment: Qt.AlignBaseline
                text: tile.widget.unreadText
                font.pixelSize: 11
                color: tile.board.softTextColor
            }
        }

        Item { Layout.fillHeight: true; visible: tile.widget.showsEmptyText }
        Text {
            textFormat: Text.PlainText
            objectName: "inboxEmpty"
            Layout.fillWidth: true
            visible: tile.widget.showsEmptyText
            text: tile.widget.emptyText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 13
            color: tile.board.softTextColor
        }
        Item { Layout.fillHeight: true; visible: tile.widget.showsEmptyText }

        Repeater {
            model: tile.widget
            delegate: ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Rectangle {
                    Layout.fillWidth: true
                    visible: model.divider
                    implicitHeight: 1
                    color: tile.board.dividerColor
                }
                Item {
                    objectName: "inboxRow"
                    Layout.fillWidth: true
                    implicitHeight: lines.implicitHeight + 8
                    Accessible.role: Accessible.Link
                    Accessible.name: model.accessibleLabel

                    MouseArea {
                        anchors.fill: parent
                        onClicked: tile.board.open(model.link)
                    }
                    Rectangle {
                        width: 6
                        height: 6
                        radius: 3
                        color: model.dotColor
                        x: 0
                        // On the sender's baseline.
                        y: lines.y + sender.y + sender.baselineOffset - height
                    }
                    Column {
                        id: lines
                        x: 14
                        y: 4
                        width: parent.width - 14
                        spacing: 1

                        RowLayout {
                            width: parent.width
                            spacing: 4
                            Text {
                                id: sender
                                objectName: "rowSender"
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignBaseline
                                text: model.sender
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: tile.board.textColor
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "rowDate"
                                Layout.alignment: Qt.AlignBaseline
                                text: model.dateText
                                font.pixelSize: 11  // 10.5 rounded: pixel sizes are whole
                                color: tile.board.softTextColor
                            }
                        }
                        Text {
                            objectName: "rowSubject"
                            width: parent.width
                            visible: model.hasSubject
                            text: model.subject
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            color: tile.board.softTextColor
                        }
                    }
                }
            }
        }
        Item { Layout.fillHeight: true; visible: !tile.widget.showsEmptyText }
    }
}
