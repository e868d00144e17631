// The Unread widget's view (UnreadView): the unread count over the snapshot.
import QtQuick
import QtQuick.Layouts

WidgetTile {
    id: tile
    Accessible.role: Accessible.Button
    Accessible.name: widget.accessibleLabel

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Text {
            textFormat: Text.PlainText
            text: tile.widget.title
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: tile.board.softTextColor
        }
        Item { Layout.fillHeight: true }
        Text {
            textFormat: Text.PlainText
            objectName: "unreadCount"
            Layout.fillWidth: true
            text: tile.widget.countText
            font.pixelSize: 44
            font.weight: Font.DemiBold
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 22
            color: tile.board.textColor
        }
        Item { Layout.fillHeight: true }
        Row {
            spacing: 4
            Accessible.ignored: true
            Repeater {
                model: tile.widget
                delegate: Rectangle {
                    objectName: "accountDot"
                    width: 8
                    height: 8
                    radius: 4
                    color: model.fillColor
                    border.width: 1.5
                    border.color: model.dotColor
                }
            }
        }
    }
}
