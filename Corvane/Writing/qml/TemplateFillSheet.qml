// The sheet that fills a template's blanks: a field per blank beside a live preview, then Cancel
// and Insert. It reads and writes the window's fill model only.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

KitSheet {
    id: sheet
    required property var fill
    title: fill.title
    objectName: "templateFillSheet"
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onClosed: if (sheet.fill.shown) sheet.fill.cancel()
    Connections {
        target: sheet.fill
        function onChanged() {
            if (sheet.fill.shown && !sheet.visible) sheet.open()
            else if (!sheet.fill.shown && sheet.visible) sheet.close()
        }
    }
    background: Rectangle {
        color: Theme.colors.card
        radius: 10
        border.color: Theme.flat.hairlineBorder
    }

    contentItem: ColumnLayout {
        spacing: 0
        ColumnLayout {
            spacing: 4
            Layout.margins: 20
            Text {
                textFormat: Text.PlainText
                objectName: "templateFillTitle"
                text: sheet.fill.title
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: Theme.colors.ink
            }
            Text {
                text: "Fill in the blanks. Automatic ones are already filled in from the message."
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: Theme.colors.inkSoft
            }
        }
        HairlineRule { Layout.fillWidth: true }
        RowLayout {
            spacing: 0
            Layout.fillWidth: true
            Layout.preferredHeight: 300
            ScrollView {
                Layout.preferredWidth: 280
                Layout.fillHeight: true
                clip: true
                ColumnLayout {
                    width: 280
                    spacing: 8
                    Item { implicitHeight: 8 }
                    Repeater {
                        model: sheet.fill.blanks
                        delegate: ColumnLayout {
                            required property var modelData
                            required property int index
                            spacing: 2
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.label
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                                color: Theme.colors.inkSoft
                            }
                            TextField {
                                objectName: "templateBlankField"
                                Layout.preferredWidth: 248
                                text: modelData.value
                                placeholderText: modelData.placeholder
                                // Heard by the blank's label, as it reads above the field.
                                Accessible.name: modelData.label
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                onTextEdited: sheet.fill.setValue(index, text)
                                Keys.onReturnPressed: sheet.fill.insert()
                            }
                        }
                    }
                }
            }
            HairlineRule { vertical: true; Layout.fillHeight: true }
            ScrollView {
                id: previewScroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: availableWidth
                background: Rectangle { color: Theme.colors.page }
                ColumnLayout {
                    width: previewScroll.availableWidth
                    spacing: 8
                    Text {
                        Layout.margins: 16
                        Layout.bottomMargin: 0
                        text: "Preview"
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: Theme.colors.inkFaint
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "templatePreviewSubject"
                        visible: text.length > 0
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        Layout.fillWidth: true
                        text: sheet.fill.previewSubject
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: Theme.colors.ink
                    }
                    TextEdit {
                        objectName: "templatePreviewBody"
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        Layout.fillWidth: true
                        readOnly: true
                        selectByMouse: true
                        text: sheet.fill.previewBody
                        wrapMode: TextEdit.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.colors.ink
                    }
                }
            }
        }
        HairlineRule { Layout.fillWidth: true }
        RowLayout {
            Layout.margins: 16
            Item { Layout.fillWidth: true }
            InkButton { objectName: "templateCancel"; text: "Cancel"; onClicked: sheet.fill.cancel() }
            InkButton { objectName: "templateInsert"; text: "Insert"; prominent: true; onClicked: sheet.fill.insert() }
        }
    }
}
