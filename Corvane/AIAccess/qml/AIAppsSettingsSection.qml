// The tool switches are MCPToolToggles.
// The "AI Apps" section of the AI settings: the access switch, why the socket can't be served,
// the setup to copy for an AI app, the remembered apps with their grants, the tool switches and
// accounts shared by every app, and the kill switch behind a confirmation. Texts and rules come
// from `aiApps`.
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
            textFormat: Text.PlainText
            objectName: "aiAppsProblem"
            text: aiApps.problem
            font: Theme.font("footnote"); color: Theme.colors.alert
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
    }
    ColumnLayout {
        visible: aiApps.accessEnabled
        spacing: 10
        Layout.fillWidth: true
        RowLayout {
            Layout.fillWidth: true
            Text { text: "Connect an app"; font: Theme.font("body"); color: Theme.colors.ink; Layout.fillWidth: true }
            TandrelButton {
                objectName: "aiAppsCopySetup"
                kind: "quiet"
                text: aiApps.copyTitle
                ToolTip.visible: hovered
                ToolTip.text: "Copies the setup for the chosen app"
                onClicked: setupMenu.popup()
                Menu {
                    id: setupMenu
                    Repeater {
                        model: aiApps.setupApps
                        MenuItem { text: modelData; onTriggered: aiApps.copySetup(index) }
                    }
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "aiAppsPasteHint"
            text: aiApps.pasteHint
            visible: opacity > 0
            opacity: aiApps.pasteHint.length > 0 ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            font: Theme.font("footnote"); color: Theme.colors.inkSoft
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        Text {
            textFormat: Text.PlainText
            visible: aiApps.installHint.length > 0
            text: aiApps.installHint
            font: Theme.font("footnote"); color: Theme.colors.inkSoft
            wrapMode: Text.Wrap; Layout.fillWidth: true
        }
        RowLayout {
            visible: aiApps.clients.length === 0
            Layout.fillWidth: true
            Text { text: "Apps"; font: Theme.font("body"); color: Theme.colors.ink; Layout.fillWidth: true }
            Text { objectName: "aiAppsNoneYet"; text: "None yet"; font: Theme.font("body"); color: Theme.colors.inkSoft }
        }
        Repeater {
            model: aiApps.clients
            AIAppRow { client: modelData; Layout.fillWidth: true }
        }
        DisclosureButton {
            id: permissions
            objectName: "aiAppsPermissions"
            Accessible.name: "Permissions"
            onClicked: expanded = !expanded
            Text { text: "Permissions"; font: Theme.font("body"); color: Theme.colors.ink }
        }
        ColumnLayout {
            visible: permissions.expanded
            spacing: 6
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.topMargin: 4; Layout.bottomMargin: 4
            Repeater {
                model: aiApps.tools
                CheckBox {
                    objectName: "aiAppsTool_" + modelData.name
                    checked: modelData.on
                    font: Theme.font("body")
                    ToolTip.visible: hovered; ToolTip.text: modelData.description
                    onToggled: aiApps.setTool(modelData.name, checked)
                    contentItem: RowLayout {
                        spacing: 6
                        Item { implicitWidth: 24 }
                        Text { textFormat: Text.PlainText; text: modelData.title; font: Theme.font("body"); color: Theme.colors.ink }
                        Text {
                            visible: modelData.asksEachTime
                            text: "asks you each time"
                            font: Theme.font("footnote"); color: Theme.colors.inkSoft
                        }
                    }
                }
            }
            Text {
                Layout.topMargin: 2
                text: "Each app gets only the permissions you approve for it. These switches turn a tool off for every app. Junk, Trash, one-time codes and sign-in links are never shared."
                font: Theme.font("footnote"); color: Theme.colors.inkSoft
                wrapMode: Text.Wrap; Layout.fillWidth: true
            }
        }
        DisclosureButton {
            id: accountsGroup
            objectName: "aiAppsAccounts"
            visible: aiApps.accounts.length > 0
            Accessible.name: "Accounts"
            onClicked: expanded = !expanded
            Text { text: "Accounts"; font: Theme.font("body"); color: Theme.colors.ink }
        }
        ColumnLayout {
            visible: accountsGroup.visible && accountsGroup.expanded
            spacing: 6
            Layout.leftMargin: 14
            Repeater {
                model: aiApps.accounts
                CheckBox {
                    text: modelData.email
                    checked: modelData.on
                    font: Theme.font("body")
                    onToggled: aiApps.setAccount(modelData.id, checked)
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        MCPKillSwitchButton {}
        TandrelButton {
            objectName: "aiAppsActivity"
            kind: "quiet"
            text: "Activity…"
            enabled: aiActivity.hasEntries
            onClicked: { aiActivity.reset(); activityWindow.show(); activityWindow.raise() }
        }
    }
    MCPAuditLogView { id: activityWindow; visible: false }
}
