// The AI audit log: what AI apps did with the mail and what Corvane refused, newest first, with
// undo for logged changes. Rows and rules come from `aiActivity`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ThemedWindow {
    id: window
    objectName: "aiActivityLogWindow"
    title: aiActivity.title
    width: 620
    height: 460
    color: Theme.tokens.background

    // Done is the default button; Escape and Close leave it as the app's other windows do.
    Shortcut { sequences: ["Return", "Enter"]; onActivated: window.close() }
    closeKeys: [StandardKey.Close, "Escape"]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Label { textFormat: Text.PlainText; text: aiActivity.title; font: Theme.font("headline"); color: Theme.tokens.text }
            Item { Layout.fillWidth: true }
            SoftSegmented {
                objectName: "aiActivityFilter"
                options: aiActivity.filters
                selection: options[aiActivity.filter] || ""
                Accessible.name: "Show"
                onSelectionChanged: {
                    const index = options.indexOf(selection)
                    if (index >= 0 && index !== aiActivity.filter) aiActivity.filter = index
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.flat.hairlineBorder }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: list
                anchors.fill: parent
                anchors.margins: 12
                clip: true
                spacing: 6
                model: aiActivity.rows
                delegate: RowLayout {
                    required property var modelData
                    width: list.width
                    spacing: 10
                    KitSymbol {
                        symbol: modelData.symbol
                        size: 14
                        color: modelData.alarming ? Theme.colors.alert : Theme.tokens.textSecondary
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 2
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label {
                            text: modelData.summary
                            textFormat: Text.PlainText
                            font.family: Theme.font("body").family
                            font.pixelSize: Theme.font("body").pixelSize
                            font.strikeout: modelData.struck
                            color: Theme.tokens.text
                            maximumLineCount: 2; elide: Text.ElideRight; wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        Label {
                            text: modelData.detail
                            textFormat: Text.PlainText
                            font: Theme.font("footnote"); color: Theme.tokens.textSecondary
                            Layout.fillWidth: true; elide: Text.ElideRight
                        }
                    }
                    TandrelButton {
                        kind: "quiet"
                        visible: modelData.canUndo
                        text: "Undo"
                        enabled: modelData.undoEnabled
                        onClicked: aiActivity.undo(modelData.id)
                    }
                    Label {
                        visible: modelData.undone
                        text: "Undone"
                        font: Theme.font("footnote"); color: Theme.tokens.textSecondary
                    }
                }
            }
            ColumnLayout {
                anchors.centerIn: parent
                visible: list.count === 0
                spacing: 6
                KitSymbol { symbol: "clock"; size: 28; color: Theme.tokens.textSecondary; Layout.alignment: Qt.AlignHCenter }
                Label { text: "Nothing Here"; font: Theme.font("headline"); color: Theme.tokens.text; Layout.alignment: Qt.AlignHCenter }
                Label {
                    text: "What AI apps do with your mail, and what Corvane refused, appears here."
                    font: Theme.font("callout"); color: Theme.tokens.textSecondary
                    Layout.alignment: Qt.AlignHCenter
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.flat.hairlineBorder }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            TandrelButton { kind: "quiet"; text: "Clear"; enabled: aiActivity.hasEntries; onClicked: aiActivity.clear() }
            TandrelButton {
                kind: "quiet"
                text: aiActivity.copyTitle
                enabled: aiActivity.hasEntries
                ToolTip.visible: hovered
                ToolTip.text: "Copies dates, apps, tools and outcomes. Message text is never logged."
                onClicked: aiActivity.copy()
            }
            Item { Layout.fillWidth: true }
            MCPKillSwitchButton { visible: typeof aiApps !== "undefined" }
            TandrelButton { objectName: "aiActivityDone"; text: "Done"; onClicked: window.close() }
        }
    }
}
