// Fusion's GroupBox, its title plain.
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.GroupBox {
    id: control
    label: Text {
        x: control.leftPadding
        width: control.availableWidth
        text: control.title
        textFormat: Text.PlainText
        font: control.font
        color: control.palette.windowText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
