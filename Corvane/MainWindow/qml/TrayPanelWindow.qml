import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The menu-bar panel (MenuBarPanel) with the live codes (CodeMenuBarSection); PanelButton is its
// button, with its label (PanelButtonLabel) and hover wash (PanelHover).
// The tray icon's panel: the unread count, the newest unread messages, what waits in the
// Screener and the Outbox, and the quick actions. It goes when it loses the focus.
Window {
    id: panel
    objectName: "trayPanelWindow"
    title: "Corvane Panel"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 320
    height: body.implicitHeight + 2
    color: Theme.colors.page
    onActiveChanged: if (!active && visible) hide()

    Shortcut { sequence: "Escape"; onActivated: panel.hide() }
    // The keyboard focus drawn as in the app's other windows.
    FocusRing { parent: panel.Overlay.overlay }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: Theme.colors.rule
        border.width: 1
    }

    component PanelButton: AbstractButton {
        id: button
        property string symbol
        hoverEnabled: true
        Layout.fillWidth: true
        implicitHeight: 26
        contentItem: RowLayout {
            spacing: 8
            KitSymbol {
                Layout.leftMargin: 16
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                symbol: button.symbol
                size: 14
                color: button.enabled ? Theme.colors.ink : Theme.colors.inkFaint
            }
            Label {
                text: button.text
                font.pixelSize: 12
                color: button.enabled ? Theme.colors.ink : Theme.colors.inkFaint
                Layout.fillWidth: true
            }
        }
        background: Rectangle {
            color: Theme.alpha(Theme.colors.selection, button.hovered && button.enabled ? 0.8 : 0)
        }
    }

    ColumnLayout {
        id: body
        x: 1
        y: 1
        width: parent.width - 2
        spacing: 0

        RowLayout {
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 8
            Label {
                text: "Corvane"
                font: Theme.stationery(17, 600)
                color: Theme.colors.ink
            }
            Item { Layout.fillWidth: true }
            Label {
                textFormat: Text.PlainText
                objectName: "trayUnreadCount"
                text: trayPanel.countText
                font.pixelSize: 11
                color: Theme.colors.inkSoft
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.colors.rule }

        // The codes waiting on the card or in notifications, newest first.
        ColumnLayout {
            readonly property var codes: typeof codeCard !== "undefined" ? codeCard.trayRows : []
            visible: codes.length > 0
            spacing: 6
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Repeater {
                model: parent.codes
                delegate: RowLayout {
                    required property var modelData
                    objectName: "trayCodeRow"
                    spacing: 8
                    Layout.fillWidth: true
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData.sender + ", " + modelData.display
                    KitSymbol {
                        symbol: modelData.symbol
                        size: 13
                        color: Blocks.accountColor(modelData.colorIndex, Theme.dark)
                        Accessible.ignored: true
                    }
                    ColumnLayout {
                        spacing: 0
                        Layout.fillWidth: true
                        Label {
                            textFormat: Text.PlainText
                            text: modelData.sender
                            font.pixelSize: 11
                            color: Theme.colors.inkSoft
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            objectName: "trayCode"
                            textFormat: Text.PlainText
                            text: modelData.display
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.colors.ink
                        }
                    }
                    TandrelButton {
                        objectName: "trayCodeButton"
                        kind: "quiet"
                        text: modelData.button
                        onClicked: codeCard.trayAction(modelData.id)
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.colors.rule }
        }

        Label {
            objectName: "trayNothingNew"
            visible: trayPanel.recent.length === 0
            text: "Nothing new. Enjoy the quiet."
            font: Theme.stationery(13, 400)
            color: Theme.colors.inkSoft
            Layout.margins: 16
        }
        Repeater {
            model: trayPanel.recent
            delegate: AbstractButton {
                id: row
                required property var modelData
                required property int index
                objectName: "trayRecentRow"
                hoverEnabled: true
                Layout.fillWidth: true
                implicitHeight: rowContent.implicitHeight + 12
                onClicked: trayPanel.openMessage(index)
                // Heard as it reads: who, what, when.
                Accessible.name: modelData.sender + ", " + modelData.subject + ", " + modelData.dateText
                ToolTip.visible: hovered && modelData.tooltip.length > 0
                ToolTip.delay: 600
                ToolTip.text: modelData.tooltip
                background: Rectangle { color: Theme.alpha(Theme.colors.selection, row.hovered ? 0.8 : 0) }
                contentItem: Item {
                    RowLayout {
                        id: rowContent
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
                        spacing: 8
                        // The sender in the kit's avatar, ringed in the account's ink.
                        Avatar {
                            objectName: "trayRowAvatar"
                            Layout.alignment: Qt.AlignTop
                            name: row.modelData.sender
                            email: row.modelData.senderAddress
                            size: 24
                            ring: row.modelData.accountIndex < 0 ? undefined : Blocks.accountColor(row.modelData.accountIndex, Theme.dark)
                        }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            RowLayout {
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "trayRowSender"
                                    text: row.modelData.sender
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: Theme.colors.ink
                                    elide: Text.ElideRight
                                    Layout.fillWidth: true
                                }
                                Label { textFormat: Text.PlainText; text: row.modelData.dateText; font.pixelSize: 10; color: Theme.colors.inkSoft }
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "trayRowSubject"
                                text: row.modelData.subject
                                font: Theme.stationery(12, 400)
                                color: Theme.colors.ink
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.colors.rule }

        ColumnLayout {
            spacing: 2
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            Layout.fillWidth: true
            PanelButton {
                visible: trayPanel.screenerText.length > 0
                text: trayPanel.screenerText
                symbol: "person.crop.circle.badge.questionmark"
                onClicked: trayPanel.showScreener()
            }
            PanelButton {
                visible: trayPanel.outboxText.length > 0
                text: trayPanel.outboxText
                symbol: "paperplane"
                onClicked: trayPanel.showOutbox()
            }
            PanelButton {
                objectName: "trayNewMessage"
                text: "New Message"
                symbol: "square.and.pencil"
                enabled: trayPanel.canCompose
                onClicked: trayPanel.newMessage()
            }
            PanelButton {
                objectName: "trayCheckMail"
                text: "Check for New Mail"
                symbol: "arrow.clockwise"
                onClicked: trayPanel.checkForNewMail()
            }
            PanelButton {
                objectName: "trayOpenMain"
                text: "Open Corvane"
                symbol: "macwindow"
                onClicked: trayPanel.openMain()
            }
            PanelButton {
                text: "Check for Updates…"
                symbol: "arrow.triangle.2.circlepath"
                enabled: updater.canCheckForUpdates
                onClicked: updater.checkForUpdates()
            }
        }
    }
}
