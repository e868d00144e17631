// Fusion's MenuBarItem: a menu's title in the window's menu bar, plain (PlainIconLabel.qml says why).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.MenuBarItem {
    id: control
    // Spoken as shown: "&File" is read "File".
    Accessible.name: contentItem && contentItem.withoutMnemonic ? contentItem.withoutMnemonic(text) : text
    contentItem: PlainIconLabel {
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
