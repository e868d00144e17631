import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// The settings window's message list section: how rows look. Changes apply to the open list at
// once; there is nothing to save.
ColumnLayout {
    id: section
    objectName: "messageListSettings"
    required property var store
    spacing: 12
    MessageListController { id: list; store: section.store }

    Label { text: "Message List"; font: Theme.font("title3"); color: Theme.colors.ink }
    GridLayout {
        columns: 2
        columnSpacing: 16
        rowSpacing: 10
        Label { text: "Density:"; color: Theme.colors.inkSoft; Layout.alignment: Qt.AlignRight }
        ComboBox {
            objectName: "densityChoice"
            textRole: "title"
            valueRole: "value"
            model: [{ value: "compact", title: "Compact" }, { value: "standard", title: "Standard" }, { value: "comfortable", title: "Comfortable" }]
            currentIndex: indexOfValue(list.rowDensity)
            onActivated: list.setRowDensity(currentValue)
        }
        Label { text: "Preview:"; color: Theme.colors.inkSoft; Layout.alignment: Qt.AlignRight }
        ComboBox {
            objectName: "previewChoice"
            textRole: "title"
            valueRole: "value"
            model: [{ value: 0, title: "None" }, { value: 1, title: "One Line" }, { value: 2, title: "Two Lines" }]
            currentIndex: indexOfValue(list.previewLines)
            onActivated: list.setPreviewLines(currentValue)
        }
        Label { text: "Text size:"; color: Theme.colors.inkSoft; Layout.alignment: Qt.AlignRight }
        ComboBox {
            objectName: "textSizeChoice"
            textRole: "title"
            valueRole: "value"
            model: [{ value: "small", title: "Small" }, { value: "medium", title: "Medium" }, { value: "large", title: "Large" }, { value: "extraLarge", title: "Extra Large" }]
            currentIndex: indexOfValue(list.textSize)
            onActivated: list.setTextSize(currentValue)
        }
    }
    CheckBox { text: "Show the sender's address on hover"; checked: list.addressOnHover; onToggled: list.setSetting("listSenderAddressOnHover", checked) }
    CheckBox { text: "Show attachment chips"; checked: list.showsChips; onToggled: list.setSetting("listShowAttachmentChips", checked) }
    CheckBox { text: "Show labels and tabs as pills"; checked: list.showsPills; onToggled: list.setSetting("listShowPills", checked) }
    CheckBox { text: "List VIPs first"; checked: list.vipsFirst; onToggled: list.setSetting("listVIPsFirst", checked) }
}
