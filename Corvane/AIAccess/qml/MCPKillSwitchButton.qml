// "Turn Off AI Access Now" with its confirmation: disconnects every AI app and revokes every
// approval. Stands in the AI Apps section and in the activity log's footer; rules from `aiApps`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

TandrelButton {
    id: killButton
    objectName: "aiAppsKillSwitch"
    kind: "quiet"
    text: aiApps.killSwitchTitle
    enabled: aiApps.killSwitchEnabled
    contentItem: Row {
        spacing: 6
        KitSymbol { symbol: "hand.raised"; size: 14; color: Theme.colors.alert; anchors.verticalCenter: parent.verticalCenter }
        Text {
            textFormat: Text.PlainText
            text: killButton.text
            font: killButton.font
            color: Theme.colors.ink
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    ToolTip.visible: hovered
    ToolTip.text: aiApps.killSwitchHelp
    onClicked: confirmKill.open()

    Dialog {
        id: confirmKill
        objectName: "aiAppsKillConfirmation"
        title: aiApps.confirmTitle
        modal: true
        closePolicy: Popup.CloseOnEscape
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(400, parent ? parent.width - 40 : 400)
        padding: 20
        topPadding: 8
        background: Rectangle {
            radius: 10
            color: Theme.colors.card
            border.color: Theme.colors.rule
            border.width: 1
        }
        header: Label {
            textFormat: Text.PlainText
            text: confirmKill.title
            TypeStyle.token: "sheetTitle"
            color: Theme.colors.ink
            leftPadding: 20; rightPadding: 20; topPadding: 20
            wrapMode: Text.Wrap
        }
        contentItem: Label {
            textFormat: Text.PlainText
            text: aiApps.confirmMessage
            wrapMode: Text.Wrap
            font: Theme.font("callout"); color: Theme.colors.inkSoft
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true; Layout.leftMargin: 20 }
            TandrelButton {
                kind: "quiet"
                text: "Cancel"
                Layout.bottomMargin: 16
                onClicked: confirmKill.close()
            }
            TandrelButton {
                objectName: "aiAppsKillConfirm"
                text: aiApps.confirmButton
                accent: Theme.colors.alert
                Layout.bottomMargin: 16; Layout.rightMargin: 20
                onClicked: { aiApps.engageKillSwitch(); confirmKill.close() }
            }
        }
    }
}
