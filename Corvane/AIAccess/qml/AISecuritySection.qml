// The Security pane's AI Apps section: how many apps are approved, the audit log, the kill switch
// and, after it was used, when. Rules from `aiApps` and `aiActivity`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 6
    Layout.fillWidth: true
    TandrelSectionHeader { title: "AI Apps"; Layout.leftMargin: 4 }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight + 20
        radius: 10
        color: Theme.flat.surface
        border.width: 1
        border.color: Theme.flat.hairlineBorder
        ColumnLayout {
            id: rows
            anchors.fill: parent
            anchors.margins: 10
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                Text { text: "Approved apps"; font: Theme.font("body"); color: Theme.colors.ink; Layout.fillWidth: true }
                Text {
                    textFormat: Text.PlainText
                    objectName: "approvedApps"
                    text: aiApps.approvedCount
                    font.family: "monospace"; font.pixelSize: 13
                    color: Theme.colors.inkSoft
                }
            }
            RowLayout {
                Layout.fillWidth: true
                TandrelButton {
                    objectName: "aiAuditLog"
                    kind: "quiet"
                    text: "Audit Log…"
                    enabled: aiActivity.hasEntries
                    onClicked: { aiActivity.reset(); auditWindow.show(); auditWindow.raise() }
                }
                Item { Layout.fillWidth: true }
                MCPKillSwitchButton {}
            }
            Text {
                textFormat: Text.PlainText
                objectName: "killSwitchLine"
                visible: text.length > 0
                text: aiApps.killSwitchLine
                font: Theme.font("caption"); color: Theme.colors.inkSoft
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
    MCPAuditLogView { id: auditWindow; visible: false }
}
