// The symbol beside the sender of a message signed or encrypted with S/MIME or OpenPGP; a click
// opens what Corvane can and cannot do with such a message.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

AbstractButton {
    id: badge
    objectName: "secureMessageBadge"
    // symbol, label, notice; empty for ordinary mail.
    required property var look
    visible: look.symbol !== undefined
    implicitWidth: 18
    implicitHeight: 18
    hoverEnabled: true
    Accessible.name: look.label || ""
    Accessible.description: "Explains what this means"
    ToolTip.visible: hovered && !info.visible
    ToolTip.text: look.label || ""
    onClicked: info.visible ? info.close() : info.open()
    contentItem: KitSymbol {
        symbol: badge.look.symbol || "signature"
        color: Theme.colors.inkFaint
        size: 13
    }
    background: null

    Popup {
        id: info
        objectName: "secureMessageInfo"
        y: badge.height + 6
        width: 300
        padding: 16
        background: Rectangle { color: Theme.colors.card; radius: 10; border.color: Theme.flat.hairlineBorder }
        ColumnLayout {
            width: parent.width
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                KitSymbol { symbol: badge.look.symbol || "signature"; color: Theme.colors.ink; size: 16 }
                Label {
                    objectName: "secureMessageTitle"
                    Layout.fillWidth: true
                    text: badge.look.label || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.colors.ink
                    font.family: Theme.fontFamily; font.pixelSize: 15; font.weight: Font.DemiBold
                }
            }
            Label {
                objectName: "secureMessageNotice"
                Layout.fillWidth: true
                text: badge.look.notice || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.colors.inkSoft; font.family: Theme.fontFamily; font.pixelSize: 11
            }
        }
    }
}
