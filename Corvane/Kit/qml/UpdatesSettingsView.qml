import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The updates section of the settings: the automatic-check switch, the last check with "Check
// Now", a version waiting to be fetched, what the last check ended with, and why updates don't
// run in this build when they don't. Everything it shows comes from the updater.
GroupBox {
    objectName: "updatesSection"
    title: "Updates"

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        Switch {
            objectName: "automaticUpdatesSwitch"
            text: "Automatically check for updates"
            enabled: updater.isRunning
            opacity: enabled ? 1 : 0.45
            checked: updater.automaticallyChecksForUpdates
            onToggled: updater.automaticallyChecksForUpdates = checked
        }
        RowLayout {
            Layout.fillWidth: true
            // Read out with Tab, as the message below: with updates off nothing else here takes
            // the keys.
            ReadOnlyText {
                objectName: "lastCheckedLabel"
                tabStop: true
                text: updater.lastCheckedText
                color: Theme.tokens.textSecondary
                Layout.fillWidth: true
            }
            TandrelButton {
                objectName: "checkNowButton"
                kind: "quiet"
                text: "Check Now"
                enabled: updater.canCheckForUpdates
                onClicked: updater.checkForUpdates()
            }
        }
        RowLayout {
            objectName: "updateAvailableRow"
            visible: updater.updateAvailable
            spacing: 8
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                text: updater.updateRowText
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
            TandrelButton {
                objectName: "openUpdateButton"
                kind: "quiet"
                text: "Update…"
                onClicked: updater.openPendingUpdate()
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "updateStatusLabel"
            text: updater.statusText
            visible: text.length > 0
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        ReadOnlyText {
            objectName: "updatesUnavailableLabel"
            tabStop: true
            visible: updater.hasDisabledReason
            text: "Updates aren't available in this build."
            color: Theme.tokens.textSecondary
            Layout.fillWidth: true
            HoverHandler { id: reasonHover }
            ToolTip.visible: reasonHover.hovered
            ToolTip.text: updater.disabledReason
        }
    }
}
