// One collapsed message of a conversation: avatar, sender, snippet, unread dot, date and star.
// A click expands it; Alt-click (or Ctrl-click) expands every message.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Item {
    id: threadRow
    required property var row          // the row's model data
    signal toggle(bool allHeld)

    implicitHeight: Math.max(40, line.implicitHeight + 12)

    RowHighlight {
        anchors.fill: parent
        anchors.leftMargin: -8; anchors.rightMargin: -8
        isHovering: hover.containsMouse
        cornerRadius: 6
    }
    Row {
        id: line
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 10
        Avatar {
            id: avatar
            anchors.verticalCenter: parent.verticalCenter
            name: threadRow.row.sender
            email: threadRow.row.senderEmail
            ring: threadRow.row.colorIndex >= 0 ? Blocks.accountColor(threadRow.row.colorIndex, Theme.dark) : undefined
            size: 28
        }
        Label {
            textFormat: Text.PlainText
            id: senderLabel
            objectName: "threadRowSender"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, line.width * 0.4)
            text: threadRow.row.sender
            color: Theme.colors.ink
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Label {
            textFormat: Text.PlainText
            objectName: "threadRowSnippet"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, line.width - avatar.width - senderLabel.width - trailing.width - line.spacing * 3)
            text: threadRow.row.snippet
            color: Theme.colors.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Rectangle {
                visible: threadRow.row.unread
                anchors.verticalCenter: parent.verticalCenter
                width: 6; height: 6; radius: 3
                color: Theme.colors.accent
                Accessible.ignored: true
            }
            Label {
                textFormat: Text.PlainText
                objectName: "threadRowDate"
                anchors.verticalCenter: parent.verticalCenter
                text: threadRow.row.dateText
                color: Theme.colors.inkFaint
                font: Theme.font("subheadline", true)
            }
            KitSymbol {
                visible: threadRow.row.starred
                anchors.verticalCenter: parent.verticalCenter
                symbol: "star"
                size: 11
                color: Theme.colors.flag
            }
        }
    }
    MouseArea {
        id: hover
        objectName: "threadRow"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: (mouse) => threadRow.toggle(Blocks.allClick(mouse.modifiers))
        ToolTip.visible: containsMouse
        ToolTip.delay: 800
        ToolTip.text: "Click to expand; Alt-click expands all (; and : on the keyboard)"
    }
    Accessible.role: Accessible.Button
    Accessible.name: row.accessibleLabel
    Accessible.description: "Collapsed. Expands the message."
    Accessible.onPressAction: threadRow.toggle(false)
}
