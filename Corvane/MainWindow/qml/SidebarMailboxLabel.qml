// A folder, unified folder or favourite in the sidebar: glyph, title and count, indented by depth.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

RowLayout {
    id: label
    property string title
    property string symbol
    property color ink: Theme.colors.accent
    property string countText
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
    SidebarCountBadge { textFormat: Text.PlainText; text: label.countText; onSelection: label.prominent; alert: label.alert }
}
