// Fusion's Button, its title plain (PlainIconLabel.qml says why).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.Button {
    id: control
    // Spoken as shown: "&Save" is read "Save".
    Accessible.name: contentItem && contentItem.withoutMnemonic ? contentItem.withoutMnemonic(text) : text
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
