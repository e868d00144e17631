// Fusion's ToolTip, its text plain: a tooltip shows a subject, a sender, a folder's path from the
// server, a sign-in refusal as typed, and loads no image they name. The one tooltip an engine
// shares is made from this type too (KitToolTipLook.qml gives it the kit's card).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.ToolTip {
    id: control
    contentItem: Text {
        objectName: "toolTipText"
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        wrapMode: Text.Wrap
        color: control.palette.toolTipText
    }
}
