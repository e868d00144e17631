import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The panel's view (MCPPromptView).
// An approval panel: may an AI app connect, send this email, change these conversations. All
// texts and rules come from the panel's model; the confirm button works only once the model has
// armed it, and Return never approves.
ThemedWindow {
    id: window
    objectName: "mcpPromptPanel"
    required property var panel

    title: panel.title
    flags: Qt.Dialog | Qt.WindowStaysOnTopHint
    // Its size follows its content, each bound to the content itself: bound to the window's own
    // height, which follows a resize only once the window system has made it, the limits held
    // the first height and cut off the buttons as the content grew.
    readonly property int fittedHeight: content.implicitHeight + 40
    width: 440
    height: fittedHeight
    minimumWidth: 440; maximumWidth: 440
    minimumHeight: fittedHeight; maximumHeight: fittedHeight
    color: Theme.tokens.background
    onClosing: panel.cancel()

    Shortcut { sequence: "Escape"; onActivated: window.panel.cancel() }

    ColumnLayout {
        id: content
        x: 20; y: 20
        width: window.width - 40
        spacing: 16

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Item {
                Layout.preferredWidth: 32; Layout.preferredHeight: 32
                Layout.alignment: Qt.AlignTop
                KitSymbol { anchors.centerIn: parent; symbol: window.panel.symbol; size: 22; color: Theme.tokens.accent }
            }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    objectName: "promptTitle"
                    text: window.panel.title
                    font: Theme.font("headline"); color: Theme.tokens.text
                    wrapMode: Text.Wrap; Layout.fillWidth: true
                }
                Label {
                    textFormat: Text.PlainText
                    text: window.panel.message
                    font: Theme.font("callout"); color: Theme.tokens.textSecondary
                    wrapMode: Text.Wrap; Layout.fillWidth: true
                }
                RowLayout {
                    visible: window.panel.warning.length > 0
                    spacing: 6
                    Layout.topMargin: 2; Layout.fillWidth: true
                    KitSymbol { symbol: "exclamationmark.triangle.fill"; size: 14; color: Theme.colors.flag; Layout.alignment: Qt.AlignTop }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "promptWarning"
                        text: window.panel.warning
                        font: Theme.font("callout"); color: Theme.colors.flag
                        wrapMode: Text.Wrap; Layout.fillWidth: true
                    }
                }
            }
        }

        GridLayout {
            visible: window.panel.details.length > 0
            columns: 2; columnSpacing: 8; rowSpacing: 4
            Layout.leftMargin: 44; Layout.fillWidth: true
            Repeater {
                model: window.panel.details
                delegate: Label {
                    textFormat: Text.PlainText
                    required property var modelData
                    required property int index
                    Layout.row: index; Layout.column: 0
                    Layout.alignment: Qt.AlignRight | Qt.AlignTop
                    text: modelData.label
                    font: Theme.font("callout"); color: Theme.tokens.textSecondary
                }
            }
            Repeater {
                model: window.panel.details
                delegate: TextEdit {
                    required property var modelData
                    required property int index
                    Layout.row: index; Layout.column: 1
                    Layout.fillWidth: true
                    text: modelData.value
                    readOnly: true; selectByMouse: true
                    wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                    font: Theme.font("callout"); color: Theme.tokens.text
                    selectionColor: Theme.tokens.accent
                }
            }
        }

        ColumnLayout {
            visible: window.panel.showsRecipients
            spacing: 4
            Layout.leftMargin: 44; Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                text: window.panel.recipientsSummary
                font: Theme.font("footnote"); color: Theme.tokens.textSecondary
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: window.panel.recipientsScroll ? 150 : recipientGrid.implicitHeight + 16
                radius: 6
                color: Theme.tokens.surface
                border.color: Theme.flat.hairlineBorder
                Accessible.name: window.panel.recipientsLabel
                ScrollView {
                    anchors.fill: parent; anchors.margins: 8
                    clip: true
                    GridLayout {
                        id: recipientGrid
                        columns: 2; columnSpacing: 8; rowSpacing: 3
                        Repeater {
                            model: window.panel.recipientRows
                            delegate: Label {
                                textFormat: Text.PlainText
                                required property var modelData
                                required property int index
                                Layout.row: index; Layout.column: 0
                                Layout.alignment: Qt.AlignRight
                                text: modelData.label
                                font: Theme.font("callout"); color: Theme.tokens.textSecondary
                            }
                        }
                        Repeater {
                            model: window.panel.recipientRows
                            delegate: Label {
                                textFormat: Text.PlainText
                                required property var modelData
                                required property int index
                                Layout.row: index; Layout.column: 1
                                text: modelData.address
                                font: Theme.font("callout"); color: Theme.tokens.text
                            }
                        }
                    }
                }
            }
        }

        ColumnLayout {
            visible: window.panel.choices.length > 0
            spacing: 6
            Layout.leftMargin: 44; Layout.fillWidth: true
            Repeater {
                model: window.panel.choices
                delegate: RowLayout {
                    required property var modelData
                    spacing: 6
                    Layout.fillWidth: true
                    CheckBox {
                        id: box
                        objectName: "promptChoice_" + parent.modelData.id
                        padding: 0
                        checked: parent.modelData.checked
                        onToggled: window.panel.setChosen(parent.modelData.id, checked)
                        Accessible.name: parent.modelData.title
                        Layout.alignment: Qt.AlignTop
                    }
                    ColumnLayout {
                        spacing: 1
                        Layout.fillWidth: true
                        Label {
                            textFormat: Text.PlainText
                            text: modelData.title
                            font: Theme.font("body"); color: Theme.tokens.text
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: modelData.detail
                            font: Theme.font("footnote"); color: Theme.tokens.textSecondary
                            wrapMode: Text.Wrap; Layout.fillWidth: true
                        }
                        TapHandler { onTapped: { box.toggle(); box.toggled() } }
                    }
                }
            }
        }

        Rectangle {
            visible: window.panel.showsBody
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(80, Math.min(220, bodyText.implicitHeight + 16))
            radius: 6
            color: Theme.tokens.surface
            border.color: Theme.flat.hairlineBorder
            ScrollView {
                anchors.fill: parent; anchors.margins: 8
                clip: true
                TextEdit {
                    id: bodyText
                    width: parent.width
                    text: window.panel.body
                    readOnly: true; selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Theme.font("callout"); color: Theme.tokens.text
                    Accessible.name: "Message text"
                }
            }
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                objectName: "promptCancel"
                text: window.panel.cancelTitle
                onClicked: window.panel.cancel()
            }
            Button {
                objectName: "promptConfirm"
                text: window.panel.confirmTitle
                highlighted: true
                enabled: window.panel.confirmEnabled
                onClicked: window.panel.confirm()
            }
        }
    }
}
