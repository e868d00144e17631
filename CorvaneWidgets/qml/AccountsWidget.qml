// The Accounts widget's view (AccountsView): each account with its colour and unread count.
import QtQuick
import QtQuick.Layouts

WidgetTile {
    id: tile

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        Text {
            textFormat: Text.PlainText
            text: tile.widget.title
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: tile.board.softTextColor
        }
        Repeater {
            model: tile.widget
            delegate: RowLayout {
                objectName: "accountRow"
                Layout.fillWidth: true
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: model.accessibleLabel

                Rectangle {
                    implicitWidth: 10
                    implicitHeight: 10
                    radius: 5
                    color: "transparent"
                    border.width: 2
                    border.color: model.ringColor
                }
                Text {
                    objectName: "accountName"
                    Layout.fillWidth: true
                    text: model.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    color: tile.board.textColor
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "accountCount"
                    Layout.leftMargin: 4
                    text: model.countText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: model.countColor
                }
            }
        }
        Item { Layout.fillHeight: true }
    }
}
