// The send-as addresses of one account: the list of its addresses on the left (its own first),
// the form of the selected one on the right, and the bottom bar. Nothing is stored before Done.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

KitSheet {
    id: sheet
    objectName: "identitiesEditor"
    required property var editor
    title: "Addresses"
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 600
    height: 440
    padding: 0
    visible: editor.shown
    closePolicy: Popup.CloseOnEscape
    onClosed: if (editor.shown) editor.cancel()

    palette.window: Theme.colors.page
    palette.windowText: Theme.colors.ink
    palette.text: Theme.colors.ink
    palette.base: Theme.colors.card
    palette.button: Theme.flat.controlFill
    palette.buttonText: Theme.colors.ink
    palette.mid: Theme.colors.rule
    palette.highlight: Theme.colors.accent
    palette.placeholderText: Theme.colors.inkFaint

    background: Rectangle {
        color: Theme.colors.page
        radius: 12
        border.width: 1
        border.color: Theme.colors.rule
    }

    component FieldLabel: Label {
        color: Theme.colors.inkSoft
        font: Theme.font("body")
        Layout.preferredWidth: 84
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            spacing: 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The list column.
            ColumnLayout {
                spacing: 0
                Layout.preferredWidth: 210
                Layout.fillHeight: true
                ListView {
                    id: list
                    objectName: "identityList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.topMargin: 8
                    clip: true
                    model: sheet.editor.rows
                    delegate: ItemDelegate {
                        id: row
                        required property var modelData
                        objectName: "identityRow"
                        width: ListView.view.width
                        highlighted: sheet.editor.selection === modelData.id
                        onClicked: sheet.editor.selection = modelData.id
                        ToolTip.visible: hovered && modelData.tooltip.length > 0
                        ToolTip.text: modelData.tooltip
                        background: Rectangle {
                            anchors.fill: parent
                            anchors.leftMargin: 6
                            anchors.rightMargin: 6
                            radius: 6
                            color: row.highlighted ? Theme.colors.accentWash : "transparent"
                        }
                        contentItem: ColumnLayout {
                            spacing: 2
                            Label {
                                textFormat: Text.PlainText
                                text: row.modelData.title
                                color: row.modelData.placeholder ? Theme.colors.inkSoft : Theme.colors.ink
                                font: Theme.font("body")
                                elide: Text.ElideMiddle
                                Layout.fillWidth: true
                            }
                            Label {
                                textFormat: Text.PlainText
                                visible: text.length > 0
                                text: row.modelData.caption
                                color: Theme.colors.inkSoft
                                font: Theme.font("caption")
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
                RowLayout {
                    Layout.margins: 6
                    spacing: 2
                    TandrelButton {
                        objectName: "addAddress"
                        kind: "quiet"
                        text: "+"
                        Accessible.name: "Add Address"
                        ToolTip.visible: hovered
                        ToolTip.text: "Add Address"
                        onClicked: sheet.editor.add()
                    }
                    TandrelButton {
                        kind: "quiet"
                        text: "\u2212"
                        enabled: sheet.editor.removeEnabled
                        Accessible.name: "Remove Address"
                        ToolTip.visible: hovered
                        ToolTip.text: "Remove Address"
                        onClicked: sheet.editor.remove()
                    }
                    Item { Layout.fillWidth: true }
                }
            }
            Rectangle { Layout.fillHeight: true; width: 1; color: Theme.colors.rule }
            // The detail.
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                ColumnLayout {
                    visible: !sheet.editor.primarySelected && !sheet.editor.aliasSelected
                    anchors.centerIn: parent
                    spacing: 6
                    KitSymbol { symbol: "at"; size: 24; color: Theme.colors.inkFaint; Layout.alignment: Qt.AlignHCenter; Layout.preferredWidth: 24; Layout.preferredHeight: 24 }
                    Label { text: "No Address Selected"; font: Theme.font("headline"); color: Theme.colors.inkSoft }
                }
                Flickable {
                    id: detail
                    visible: sheet.editor.primarySelected || sheet.editor.aliasSelected
                    anchors.fill: parent
                    anchors.margins: 16
                    clip: true
                    contentHeight: form.implicitHeight
                    ColumnLayout {
                        id: form
                        width: detail.width
                        spacing: 10
                        GridLayout {
                            columns: 2
                            columnSpacing: 10
                            rowSpacing: 8
                            Layout.fillWidth: true
                            FieldLabel { text: "Name"; visible: sheet.editor.aliasSelected }
                            SheetTextField {
                                objectName: "identityName"
                                Accessible.name: "Name"
                                visible: sheet.editor.aliasSelected
                                Layout.fillWidth: true
                                text: sheet.editor.name
                                onTextEdited: sheet.editor.name = text
                            }
                            FieldLabel { text: "Address" }
                            Label {
                                textFormat: Text.PlainText
                                visible: sheet.editor.primarySelected
                                text: sheet.editor.accountEmail
                                color: Theme.colors.ink
                                font: Theme.font("body")
                                elide: Text.ElideMiddle
                                Layout.fillWidth: true
                            }
                            SheetTextField {
                                objectName: "identityAddress"
                                Accessible.name: "Address"
                                visible: sheet.editor.aliasSelected
                                Layout.fillWidth: true
                                placeholderText: "sales@example.com"
                                text: sheet.editor.email
                                onTextEdited: sheet.editor.email = text
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "identityAddressNote"
                                visible: text.length > 0
                                Layout.columnSpan: 2
                                text: sheet.editor.addressNote
                                color: Theme.colors.alert
                                font: Theme.font("caption")
                            }
                            CheckBox {
                                palette.base: Theme.colors.card
                                palette.text: Theme.colors.ink
                                palette.windowText: Theme.colors.ink
                                palette.mid: Theme.colors.rule
                                palette.dark: Theme.colors.inkSoft
                                objectName: "identityCatchAll"
                                visible: sheet.editor.aliasSelected
                                Layout.columnSpan: 2
                                text: "Catch-all: reply from any address at this domain"
                                checked: sheet.editor.catchAll
                                onToggled: sheet.editor.catchAll = checked
                            }
                            FieldLabel { text: "Reply-To" }
                            SheetTextField {
                                objectName: "identityReplyTo"
                                Accessible.name: "Reply-To"
                                Layout.fillWidth: true
                                placeholderText: "Optional"
                                text: sheet.editor.replyTo
                                onTextEdited: sheet.editor.replyTo = text
                            }
                            FieldLabel { text: "Always Bcc" }
                            SheetTextField {
                                objectName: "identityBcc"
                                Accessible.name: "Always Bcc"
                                Layout.fillWidth: true
                                placeholderText: "Optional"
                                text: sheet.editor.alwaysBcc
                                onTextEdited: sheet.editor.alwaysBcc = text
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            font: Theme.font("caption")
                            color: Theme.colors.inkSoft
                            text: sheet.editor.primarySelected
                                  ? "Always Bcc goes to the server only; it never appears in the message."
                                  : sheet.editor.aliasFooter
                        }
                        Label { text: "Signature"; font: Theme.font("sectionLabel"); color: Theme.colors.inkFaint }
                        TextArea {
                            objectName: "identitySignature"
                            Accessible.name: "Signature"
                            Layout.fillWidth: true
                            // A field of the sheet: Tab moves on.
                            tabTypes: false
                            Layout.minimumHeight: 80
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 13
                            text: sheet.editor.signature
                            onTextChanged: if (activeFocus) sheet.editor.signature = text
                            background: Rectangle { color: Theme.colors.card; radius: 6; border.width: 1; border.color: Theme.colors.rule }
                        }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.colors.rule }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            CheckBox {
                palette.base: Theme.colors.card
                palette.text: Theme.colors.ink
                palette.windowText: Theme.colors.ink
                palette.mid: Theme.colors.rule
                palette.dark: Theme.colors.inkSoft
                objectName: "rememberIdentity"
                text: "Reply from the address I last used with each person"
                checked: sheet.editor.remember
                onToggled: sheet.editor.remember = checked
                ToolTip.visible: hovered
                ToolTip.text: "Used when a reply matches none of your addresses"
            }
            Item { Layout.fillWidth: true }
            TandrelButton { objectName: "identitiesCancel"; kind: "quiet"; text: "Cancel"; onClicked: sheet.editor.cancel() }
            TandrelButton { objectName: "identitiesDone"; text: "Done"; enabled: sheet.editor.doneEnabled; onClicked: sheet.editor.done() }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.visible && sheet.editor.doneEnabled
        onActivated: sheet.editor.done()
    }
}
