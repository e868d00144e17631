// The form on the right is the template editor (TemplateEditor).
// The templates: their list with Add and Delete on the left, the selected one's form on the right
// (name, subject, body and the blanks it uses), or a placeholder when none is selected. Every
// keystroke is saved; there is no Save or Revert.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Settings

RowLayout {
    id: view
    required property var store
    spacing: 0
    function appeared() { templates.appeared() }

    TemplatesSettingsModel { id: templates; store: view.store }

    // The list column.
    ColumnLayout {
        spacing: 8
        Layout.preferredWidth: 176
        Layout.maximumWidth: 176
        Layout.fillHeight: true
        Layout.leftMargin: 20
        Layout.topMargin: 20
        Layout.bottomMargin: 20
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 6
            color: Theme.colors.card
            border.color: Theme.colors.rule
            ListView {
                id: list
                objectName: "templateList"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                model: templates.names
                currentIndex: templates.selectedIndex
                delegate: ItemDelegate {
                    id: row
                    required property string modelData
                    required property int index
                    objectName: "templateRow"
                    text: modelData
                    width: ListView.view.width
                    highlighted: index === templates.selectedIndex
                    onClicked: templates.select(index)
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: modelData
                    background: Rectangle {
                        radius: 5
                        color: row.highlighted ? Theme.colors.accentWash : "transparent"
                    }
                    contentItem: Label {
                        textFormat: Text.PlainText
                        text: row.text
                        color: Theme.colors.ink
                        font: Theme.font("body")
                        elide: Text.ElideRight
                    }
                }
            }
        }
        RowLayout {
            spacing: 0
            QuietIconButton {
                objectName: "addTemplate"
                symbol: "plus"
                size: 22
                tooltip: "Add Template"
                Accessible.name: "Add Template"
                onClicked: templates.add()
            }
            QuietIconButton {
                objectName: "deleteTemplate"
                symbol: "minus"
                size: 22
                enabled: templates.hasSelection
                opacity: enabled ? 1 : 0.4
                tooltip: "Delete Template"
                Accessible.name: "Delete Template"
                onClicked: templates.removeSelected()
            }
            Item { Layout.fillWidth: true }
        }
    }

    // The detail.
    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        ColumnLayout {
            objectName: "noTemplateSelected"
            visible: !templates.hasSelection
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 320)
            spacing: 6
            KitSymbol { symbol: "doc.text"; size: 28; color: Theme.colors.inkFaint; Layout.alignment: Qt.AlignHCenter; Layout.preferredWidth: 28; Layout.preferredHeight: 28 }
            Label { text: "No Template Selected"; font: Theme.font("headline"); color: Theme.colors.inkSoft; Layout.alignment: Qt.AlignHCenter }
            Label {
                text: "Templates can use {{first_name}}, {{date}} and any {{blank}} you like."
                font: Theme.font("caption")
                color: Theme.colors.inkFaint
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
        }
        ColumnLayout {
            objectName: "templateEditor"
            visible: templates.hasSelection
            anchors.fill: parent
            anchors.margins: 20
            spacing: 10
            GridLayout {
                columns: 2
                columnSpacing: 10
                rowSpacing: 8
                Layout.fillWidth: true
                Label { text: "Name"; color: Theme.colors.inkSoft; font: Theme.font("body") }
                SheetTextField {
                    objectName: "templateName"
                    Accessible.name: "Name"
                    Layout.fillWidth: true
                    text: templates.name
                    onTextEdited: templates.name = text
                }
                Label { text: "Subject"; color: Theme.colors.inkSoft; font: Theme.font("body") }
                SheetTextField {
                    objectName: "templateSubject"
                    Accessible.name: "Subject"
                    Layout.fillWidth: true
                    placeholderText: "Optional"
                    text: templates.subject
                    onTextEdited: templates.subject = text
                }
            }
            Label { text: "Body"; color: Theme.colors.inkSoft; font: Theme.font("caption") }
            ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 150
                background: Rectangle { radius: 6; color: Theme.colors.card; border.color: Theme.colors.rule }
                TextArea {
                    id: bodyArea
                    objectName: "templateBody"
                    Accessible.name: "Body"
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 12
                    color: Theme.colors.ink
                    background: null
                    text: templates.body
                    onTextChanged: if (text !== templates.body) templates.body = text
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "templateBlanks"
                text: templates.blanksText
                color: Theme.colors.inkSoft
                font: Theme.font("caption")
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
}
