// Fusion's RoundButton, its title plain (PlainIconLabel.qml says why).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.RoundButton {
    id: control
    contentItem: PlainIconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.palette.buttonText
    }
}
