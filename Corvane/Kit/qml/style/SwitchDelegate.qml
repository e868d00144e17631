// Fusion's SwitchDelegate, its title plain (PlainIconLabel.qml says why).
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Fusion as Fusion

Fusion.SwitchDelegate {
    id: control
    contentItem: PlainIconLabel {
        leftPadding: control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: !control.mirrored ? control.indicator.width + control.spacing : 0
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        alignment: control.display === T.AbstractButton.IconOnly || control.display === T.AbstractButton.TextUnderIcon ? Qt.AlignCenter : Qt.AlignLeft
        icon: control.icon
        text: control.text
        font: control.font
        color: control.highlighted ? Fusion.Fusion.highlightedText(control.palette) : control.palette.text
    }
}
