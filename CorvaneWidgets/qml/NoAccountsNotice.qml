import QtQuick
import QtQuick.Layouts

ColumnLayout {
    id: notice
    property string text
    property color textColor
    property color softColor
    spacing: 4

    Canvas {
        id: envelope
        Accessible.ignored: true
        implicitWidth: 20
        implicitHeight: 15
        onPaint: {
            const g = getContext("2d")
            g.reset()
            g.strokeStyle = notice.softColor
            g.lineWidth = 1.5
            g.strokeRect(1, 1, width - 2, height - 2)
            g.beginPath()
            g.moveTo(1, 1)
            g.lineTo(width / 2, height * 0.6)
            g.lineTo(width - 1, 1)
            g.stroke()
        }
        Connections {
            target: notice
            function onSoftColorChanged() { envelope.requestPaint() }
        }
    }
    Item { Layout.fillHeight: true }
    Text {
        textFormat: Text.PlainText
        objectName: "noticeText"
        Layout.fillWidth: true
        text: notice.text
        wrapMode: Text.WordWrap
        font.pixelSize: 13
        color: notice.textColor
    }
}
