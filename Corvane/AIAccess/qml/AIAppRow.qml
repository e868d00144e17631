// One remembered AI app in the AI Apps section: its connection dot, name, status and switch; open,
// how it was identified and the scopes it holds. Right-click offers "Forget". Texts and rules come
// from the row `client` that `aiApps` gives.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: appRow
    property var client
    readonly property bool open: client.expanded
    spacing: 6

    RowLayout {
        objectName: "aiAppLabel"
        spacing: 8
        Layout.fillWidth: true
        // The label opens and closes the details; a right-click offers Forget.
        TapHandler {
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onTapped: (point, button) => {
                if (button === Qt.RightButton) rowMenu.popup()
                else aiApps.setClientExpanded(appRow.client.key, !appRow.open)
            }
        }
        KitSymbol {
            symbol: "chevron.down"; size: 10; color: Theme.colors.inkSoft
            rotation: appRow.open ? 0 : -90
        }
        Rectangle {
            width: 6; height: 6; radius: 3
            color: appRow.client.connected ? Theme.colors.success : "transparent"
            border.width: appRow.client.connected ? 0 : 1
            border.color: Theme.flat.hairlineBorder
            Accessible.ignored: true
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            RowLayout {
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    objectName: "aiAppName"
                    text: appRow.client.displayName
                    elide: Text.ElideRight
                    font: Theme.font("body"); color: Theme.colors.ink
                    Layout.maximumWidth: 260
                }
                KitSymbol {
                    visible: appRow.client.unsignedBadge
                    symbol: "exclamationmark.shield"; size: 12; color: Theme.colors.flag
                    Accessible.name: "Unsigned"
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "aiAppStatus"
                text: appRow.client.status
                font: Theme.font("footnote"); color: Theme.colors.inkSoft
                elide: Text.ElideRight; Layout.fillWidth: true
            }
        }
        Switch {
            objectName: "aiAppAllowed"
            visible: appRow.client.hasSwitch
            checked: appRow.client.allowed
            Accessible.name: "Allow " + appRow.client.displayName
            onToggled: aiApps.setClientAllowed(appRow.client.key, checked)
        }
    }
    ColumnLayout {
        visible: appRow.open
        spacing: 6
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.topMargin: 2; Layout.bottomMargin: 2
        Text {
            visible: appRow.client.nameOnly
            text: "This approval was saved by name only, which any program could claim. Corvane will ask again the next time this app connects."
            font: Theme.font("footnote"); color: Theme.colors.inkSoft
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        Text {
            textFormat: Text.PlainText
            visible: !appRow.client.nameOnly
            text: appRow.client.trust
            font: Theme.font("footnote"); color: Theme.colors.inkSoft
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        TextEdit {
            visible: !appRow.client.nameOnly
            text: appRow.client.path
            readOnly: true; selectByMouse: true
            font.family: "monospace"; font.pixelSize: Theme.font("footnote").pixelSize
            color: Theme.colors.inkSoft
            Layout.fillWidth: true
        }
        Text {
            textFormat: Text.PlainText
            visible: appRow.client.callsItself.length > 0
            text: appRow.client.callsItself
            font: Theme.font("footnote"); color: Theme.colors.inkSoft
        }
        Repeater {
            model: appRow.client.scopes
            CheckBox {
                text: modelData.title
                checked: modelData.granted
                enabled: modelData.enabled
                font: Theme.font("body")
                ToolTip.visible: hovered; ToolTip.text: modelData.detail
                onToggled: aiApps.setClientScope(appRow.client.key, index, checked)
            }
        }
    }
    Menu {
        id: rowMenu
        MenuItem { text: "Forget " + appRow.client.displayName; onTriggered: aiApps.forgetClient(appRow.client.key) }
    }
}
