// Fusion's MenuItem, its title plain (PlainIconLabel.qml says why).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.MenuItem {
    id: control
    // Spoken as shown: "&File" is read "File".
    Accessible.name: contentItem && contentItem.withoutMnemonic ? contentItem.withoutMnemonic(text) : text
    contentItem: PlainIconLabel {
        readonly property real arrowPadding: control.subMenu && control.arrow ? control.arrow.width + control.spacing : 0
        readonly property real indicatorPadding: control.checkable && control.indicator ? control.indicator.width + control.spacing : 0
        leftPadding: !control.mirrored ? indicatorPadding : arrowPadding
        rightPadding: control.mirrored ? indicatorPadding : arrowPadding
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        alignment: Qt.AlignLeft
        icon: control.icon
        text: control.text
        font: control.font
        color: control.down || control.highlighted ? Fusion.Fusion.highlightedText(control.palette) : control.palette.text
    }
}
