// Fusion's CheckBox, its label plain: an account's or a profile's name shows as typed.
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.CheckBox {
    id: control
    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.palette.windowText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
