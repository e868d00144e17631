import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The keyboard shortcut sheet: every single key in force and the menu keys, by section, in one
// or two columns, under the active preset's name.
Rectangle {
    id: sheet
    objectName: "shortcutSheet"
    signal closed()
    signal changeKeys()
    radius: 10
    color: Theme.colors.card
    border.color: Theme.colors.rule
    border.width: 1
    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight
    Accessible.role: Accessible.Dialog
    Accessible.name: "Keyboard Shortcuts"

    ColumnLayout {
        id: content
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            Layout.bottomMargin: 12
            Label {
                text: "Keyboard Shortcuts"
                font: Theme.tokenFont("sheetTitle")
                color: Theme.colors.ink
            }
            Item { Layout.fillWidth: true }
            Label {
                textFormat: Text.PlainText
                objectName: "sheetPreset"
                text: shortcutSheet.presetLabel
                font: Theme.tokenFont("note")
                color: Theme.colors.inkFaint
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.colors.rule }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(columns.implicitHeight + 32, 520)
            implicitWidth: columns.implicitWidth + 48
            contentWidth: columns.implicitWidth + 48
            clip: true
            RowLayout {
                id: columns
                x: 24
                y: 16
                spacing: 32
                Repeater {
                    model: shortcutSheet.columns
                    delegate: ColumnLayout {
                        required property var modelData
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 288
                        spacing: 16
                        Repeater {
                            model: modelData
                            delegate: ColumnLayout {
                                required property var modelData
                                spacing: 6
                                Layout.fillWidth: true
                                Label {
                                    textFormat: Text.PlainText
                                    text: modelData.title
                                    font: Theme.tokenFont("sectionLabel")
                                    color: Theme.colors.inkFaint
                                }
                                Repeater {
                                    model: modelData.rows
                                    delegate: RowLayout {
                                        required property var modelData
                                        objectName: "sheetRow"
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: 22
                                        spacing: 8
                                        Accessible.name: modelData.title
                                        Accessible.description: modelData.spoken
                                        KitSymbol { symbol: modelData.symbol; size: 13; color: Theme.colors.inkSoft; Layout.preferredWidth: 17; Layout.preferredHeight: 13 }
                                        Label {
                                            textFormat: Text.PlainText
                                            objectName: "sheetRowTitle"
                                            text: modelData.title
                                            font: Theme.tokenFont("body")
                                            color: Theme.colors.ink
                                            elide: Text.ElideRight
                                            Layout.fillWidth: true
                                        }
                                        Repeater {
                                            model: modelData.keys
                                            delegate: Rectangle {
                                                required property string modelData
                                                implicitWidth: Math.max(20, capText.implicitWidth + 10)
                                                implicitHeight: 20
                                                radius: 5
                                                color: Theme.colors.deep
                                                border.width: 1
                                                border.color: Theme.colors.rule
                                                Label {
                                                    textFormat: Text.PlainText
                                                    id: capText
                                                    objectName: "sheetKey"
                                                    anchors.centerIn: parent
                                                    text: modelData
                                                    font: Theme.tokenFont("metaDigits")
                                                    color: Theme.colors.ink
                                                }
                                            }
                                        }
                                        Label {
                                            textFormat: Text.PlainText
                                            visible: modelData.menu.length > 0
                                            text: modelData.menu
                                            font: Theme.tokenFont("metaDigits")
                                            color: Theme.colors.inkFaint
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.colors.rule }
        RowLayout {
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 8
            Label {
                text: "Keys match the character you type, on any keyboard layout."
                font: Theme.tokenFont("note")
                color: Theme.colors.inkFaint
            }
            Item { Layout.fillWidth: true }
            TandrelButton { objectName: "changeKeysButton"; kind: "quiet"; text: "Change Keys…"; onClicked: sheet.changeKeys() }
            TandrelButton { objectName: "sheetDoneButton"; text: "Done"; onClicked: sheet.closed() }
        }
    }
}
