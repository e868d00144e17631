// Fusion's Dialog, its title plain, its buttons this style's.
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.Dialog {
    id: control
    header: Fusion.Label {
        text: control.title
        textFormat: Text.PlainText
        visible: control.title
        elide: Text.ElideRight
        font.bold: true
        padding: 6
        background: Rectangle {
            x: 1
            y: 1
            width: parent.width - 2
            height: parent.height - 1
            color: control.palette.window
            radius: 2
        }
    }
    footer: DialogButtonBox {
        visible: count > 0
    }
}
