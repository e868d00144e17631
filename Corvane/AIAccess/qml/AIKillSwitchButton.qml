// "Turn Off AI Access Now" with its confirmation: disconnects every AI app and revokes every
// approval. Stands in the AI Apps section and in the activity log's footer; rules from `aiApps`.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Button {
    id: killButton
    objectName: "aiAppsKillSwitch"
    text: aiApps.killSwitchTitle
    enabled: aiApps.killSwitchEnabled
    icon.source: "image://symbol/hand.raised?color=" + encodeURIComponent(Theme.colors.alert.toString())
    ToolTip.visible: hovered
    ToolTip.text: aiApps.killSwitchHelp
    onClicked: confirmKill.open()

    Dialog {
        id: confirmKill
        objectName: "aiAppsKillConfirmation"
        title: aiApps.confirmTitle
        modal: true
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 360
        Label {
            width: parent.width
            text: aiApps.confirmMessage
            wrapMode: Text.Wrap
            font: Theme.font("callout"); color: Theme.tokens.text
        }
        footer: DialogButtonBox {
            Button { text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button {
                objectName: "aiAppsKillConfirm"
                text: aiApps.confirmButton
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                onClicked: { aiApps.engageKillSwitch(); confirmKill.close() }
            }
        }
    }
}
