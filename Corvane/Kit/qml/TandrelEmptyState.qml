// A centred placeholder: an accent-tinted symbol tile, a title, a message and optional actions.
import QtQuick
import Corvane.Kit

Item {
    id: empty
    property string systemImage
    property string title
    property string message
    property color accent: Theme.flat.accent
    default property alias actions: actionHolder.data

    implicitWidth: column.implicitWidth + 56
    implicitHeight: column.implicitHeight + 56

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 14
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 16
            color: Theme.alpha(empty.accent, Theme.flat.accentSoftFill.a)
            Accessible.ignored: true
            KitSymbol {
                anchors.centerIn: parent
                symbol: empty.systemImage
                size: 28
                color: empty.accent
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "emptyTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.title
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: Theme.colors.ink
        }
        Text {
            textFormat: Text.PlainText
            objectName: "emptyMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 320)
            text: empty.message
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.colors.inkSoft
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            id: actionHolder
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            width: implicitWidth
            height: implicitHeight
        }
    }
}
