// "Quiet now" is the quiet-for row (QuietForRow).
// One profile in the Profiles pane's Notifications section: collapsed, its glyph, name and what
// its notifications do now; opened, its switch, quiet hours, "Quiet now" and "Show in All". Each
// change goes to the pane's model at once; the row shows the stored values it is handed back.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

PrefAnchor {
    id: notificationRow
    required property var row
    required property var pane
    property bool expanded: false
    signal toggled()
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 8

        // The disclosure's label.
        DisclosureButton {
            objectName: "profileNotificationLabel"
            expanded: notificationRow.expanded
            Accessible.name: notificationRow.row.displayName + ", " + notificationRow.row.caption
            onClicked: notificationRow.toggled()
            ProfileGlyph {
                symbol: notificationRow.row.symbol
                monogram: notificationRow.row.monogram
                colorIndex: notificationRow.row.colorIndex
                size: 18
            }
            Text {
                textFormat: Text.PlainText
                objectName: "profileNotificationName"
                text: notificationRow.row.displayName
                font: Theme.font("body")
                color: Theme.colors.ink
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "profileNotificationCaption"
                text: notificationRow.row.caption
                font: Theme.font("caption")
                color: Theme.colors.inkSoft
            }
        }

        ColumnLayout {
            visible: notificationRow.expanded
            spacing: 8
            Layout.fillWidth: true
            Layout.leftMargin: 18
            PrefSwitch {
                label: "Notifications"
                checked: notificationRow.row.notificationsEnabled
                onToggled: (on) => notificationRow.pane.setNotificationsEnabled(notificationRow.row.id, on)
            }
            QuietHoursEditor {
                enabled: notificationRow.row.notificationsEnabled
                hoursOn: notificationRow.row.quietHoursOn
                start: notificationRow.row.quietStart
                end: notificationRow.row.quietEnd
                allWeekend: notificationRow.row.quietAllWeekend
                onSwitched: (on) => notificationRow.pane.setQuietHoursOn(notificationRow.row.id, on)
                onStartPicked: (minutes) => notificationRow.pane.setQuietStart(notificationRow.row.id, minutes)
                onEndPicked: (minutes) => notificationRow.pane.setQuietEnd(notificationRow.row.id, minutes)
                onWeekendSwitched: (on) => notificationRow.pane.setQuietAllWeekend(notificationRow.row.id, on)
            }
            RowLayout {
                enabled: notificationRow.row.notificationsEnabled
                spacing: 8
                Layout.fillWidth: true
                Text {
                    textFormat: Text.PlainText
                    text: "Quiet now"
                    font: Theme.font("body")
                    color: enabled ? Theme.colors.ink : Theme.colors.inkFaint
                    Layout.fillWidth: true
                }
                Text {
                    textFormat: Text.PlainText
                    visible: notificationRow.row.quietUntilText.length > 0
                    text: notificationRow.row.quietUntilText
                    font: Theme.font("body")
                    color: Theme.colors.inkSoft
                }
                Button {
                    visible: notificationRow.row.quietUntilText.length > 0
                    text: "Resume"
                    onClicked: notificationRow.pane.quiet(notificationRow.row.id, "resume")
                }
                Button {
                    id: quietFor
                    visible: notificationRow.row.quietUntilText.length === 0
                    text: "Quiet For\u2026"
                    onClicked: quietMenu.popup(quietFor, 0, quietFor.height)
                    Menu {
                        id: quietMenu
                        palette.window: Theme.colors.card
                        palette.windowText: Theme.colors.ink
                        palette.highlight: Theme.colors.accent
                        palette.highlightedText: "white"
                        ThemedMenuItem { text: "1 Hour"; onTriggered: notificationRow.pane.quiet(notificationRow.row.id, "hour") }
                        ThemedMenuItem { text: "3 Hours"; onTriggered: notificationRow.pane.quiet(notificationRow.row.id, "threeHours") }
                        ThemedMenuItem { text: "Until Tomorrow"; onTriggered: notificationRow.pane.quiet(notificationRow.row.id, "tomorrow") }
                    }
                }
            }
            PrefSwitch {
                label: "Show in All"
                detail: "Off: these accounts are left out of All (unless another profile shown in All has them)."
                checked: notificationRow.row.includeInAll
                onToggled: (on) => notificationRow.pane.setIncludeInAll(notificationRow.row.id, on)
            }
        }
    }
}
