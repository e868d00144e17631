// The "AI Apps" section of the AI settings: the access switch, why the socket can't be served,
// and the kill switch behind a confirmation. Texts and rules come from `aiApps`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

PrefSection {
    id: section
    header: aiApps.title
    PrefSwitch {
        objectName: "aiAppsAccessSwitch"
        setting: "aiApps"
        label: aiApps.switchLabel
        detail: aiApps.switchDetail
        checked: aiApps.accessEnabled
        onToggled: (on) => aiApps.setAccessEnabled(on)
    }
    RowLayout {
        visible: aiApps.problem.length > 0
        spacing: 6
        Layout.fillWidth: true
        KitSymbol { symbol: "exclamationmark.triangle"; size: 12; color: Theme.colors.alert }
        Text {
            objectName: "aiAppsProblem"
            text: aiApps.problem
            font: Theme.font("footnote"); color: Theme.colors.alert
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        Button {
            objectName: "aiAppsActivity"
            text: "Activity…"
            enabled: aiActivity.hasEntries
            onClicked: { aiActivity.reset(); activityWindow.show(); activityWindow.raise() }
        }
        Button {
            objectName: "aiAppsKillSwitch"
            text: aiApps.killSwitchTitle
            enabled: aiApps.killSwitchEnabled
            ToolTip.visible: hovered
            ToolTip.text: aiApps.killSwitchHelp
            onClicked: confirmKill.open()
        }
    }
    AIActivityLogWindow { id: activityWindow; visible: false }
    Dialog {
        id: confirmKill
        objectName: "aiAppsKillConfirmation"
        title: aiApps.confirmTitle
        modal: true
        anchors.centerIn: Overlay.overlay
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
