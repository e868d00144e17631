// A small upper-case caption with an accessory at its trailing end.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

RowLayout {
    id: header
    property string title
    default property alias trailing: trailingHolder.data

    spacing: 8
    Text {
        textFormat: Text.PlainText
        objectName: "sectionTitle"
        text: header.title.toUpperCase()
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 0.8
        color: Theme.colors.inkSoft
        elide: Text.ElideRight
        Layout.fillWidth: false
    }
    Item { Layout.fillWidth: true }
    Item {
        id: trailingHolder
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
