// A folder, unified folder or favourite in the sidebar: glyph, title and count, indented by depth.
// A count that calls for attention (a message that couldn't be sent) is white on an alert-red
// capsule.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

RowLayout {
    id: label
    property string title
    property string symbol
    property color ink: Theme.colors.accent
    property int count: 0
    property string noun: "unread"
    property bool dimmed: false
    property int indent: 0
    property bool prominent: false
    property bool alert: false
    spacing: 8

    Item { Layout.preferredWidth: label.indent; visible: label.indent > 0 }
    Item {
        Layout.preferredWidth: 18
        Layout.preferredHeight: 16
        SidebarSymbol {
            anchors.centerIn: parent
            size: 15
            symbol: label.symbol
            color: label.prominent ? "white" : label.ink
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "mailboxTitle"
        text: label.title
        elide: Text.ElideMiddle
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: label.dimmed ? Theme.colors.inkFaint : label.prominent ? "white" : Theme.colors.ink
        Layout.fillWidth: true
    }
    CountBadge {
        id: badge
        objectName: "sidebarCount"
        count: label.count
        noun: label.noun
        selectedRow: label.prominent || label.alert
        Layout.leftMargin: label.alert ? 6 : 0
        Layout.rightMargin: label.alert ? 6 : 0
        Rectangle {
            objectName: "sidebarCountAlert"
            visible: label.alert && badge.visible
            z: -1
            anchors.fill: parent
            anchors { leftMargin: -6; rightMargin: -6; topMargin: -1; bottomMargin: -1 }
            radius: height / 2
            color: Theme.colors.alert
            border.width: label.prominent ? 1 : 0
            border.color: "white"
        }
    }
}
