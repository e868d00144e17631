import QtQuick

// The widget background (PaperContainer) and the muted text colour (SoftText) are the tile's paper
// and softColor.
// One widget: its paper, its size, the notice while there are no accounts, and a click anywhere
// not taken by a row opening the widget's link.
Rectangle {
    id: tile
    required property QtObject board
    required property QtObject widget
    default property alias content: body.data

    width: widget.widgetWidth
    height: widget.widgetHeight
    radius: 22
    color: board.paperColor
    clip: true

    MouseArea {
        objectName: "widgetLink"
        anchors.fill: parent
        onClicked: tile.board.open(tile.widget.link)
    }
    Item {
        id: body
        anchors.fill: parent
        anchors.margins: 16
        visible: !tile.widget.showsNotice
    }
    NoAccountsNotice {
        anchors.fill: parent
        anchors.margins: 16
        visible: tile.widget.showsNotice
        text: tile.widget.noticeText
        textColor: tile.board.textColor
        softColor: tile.board.softTextColor
    }
}
