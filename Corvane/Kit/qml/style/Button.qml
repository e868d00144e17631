// Fusion's Button, its title plain (PlainIconLabel.qml says why).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.Button {
    id: control
    // Named as shown, from the start: one made while a screen reader is already on is otherwise
    // met as a nameless label.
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
