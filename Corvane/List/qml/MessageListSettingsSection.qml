import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// The settings window's message list section: how rows look, and which inbox tabs group by
// sender. Changes apply to the open list at once; there is nothing to save.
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
        Label { text: "Density"; color: Theme.colors.inkSoft; Layout.alignment: Qt.AlignRight }
        ComboBox {
            objectName: "densityChoice"
            textRole: "title"
            valueRole: "value"
            model: [{ value: "compact", title: "Compact" }, { value: "standard", title: "Standard" }, { value: "comfortable", title: "Comfortable" }]
            currentIndex: count > 0 ? indexOfValue(list.rowDensity) : -1
            onActivated: list.setRowDensity(currentValue)
        }
        Label { text: "Preview"; color: Theme.colors.inkSoft; Layout.alignment: Qt.AlignRight }
        ComboBox {
            objectName: "previewChoice"
            textRole: "title"
            valueRole: "value"
            model: [{ value: 0, title: "None" }, { value: 1, title: "1 Line" }, { value: 2, title: "2 Lines" }]
            currentIndex: count > 0 ? indexOfValue(list.previewLines) : -1
            onActivated: list.setPreviewLines(currentValue)
        }
        Label { text: "Text size"; color: Theme.colors.inkSoft; Layout.alignment: Qt.AlignRight }
        FlatSegmentedPicker {
            objectName: "textSizeChoice"
            segmentName: "textSize"
            options: [{ value: "small", title: "S", accessibleName: "Small" }, { value: "medium", title: "M", accessibleName: "Medium" },
                      { value: "large", title: "L", accessibleName: "Large" }, { value: "extraLarge", title: "XL", accessibleName: "Extra Large" }]
            selection: list.textSize
            onPicked: (value) => list.setTextSize(value)
        }
    }
    CheckBox { objectName: "addressOnHoverSetting"; text: "Show sender address on hover"; checked: list.addressOnHover; onToggled: list.setSetting("listSenderAddressOnHover", checked) }
    CheckBox {
        objectName: "attachmentChipsSetting"
        text: "Show attachment chips"
        // Compact rows have no room for chips; the stored choice is kept for the other densities.
        enabled: list.rowDensity !== "compact"
        checked: list.showsChips
        onToggled: list.setSetting("listShowAttachmentChips", checked)
    }
    CheckBox { objectName: "pillsSetting"; text: "Show labels and tabs as pills"; checked: list.showsPills; onToggled: list.setSetting("listShowPills", checked) }
    RowLayout {
        objectName: "groupBySenderSetting"
        visible: list.splitInbox
        spacing: 12
        Label { text: "Group by sender"; color: Theme.colors.inkSoft }
        Repeater {
            model: [{ tab: "primary", title: "Primary" }, { tab: "updates", title: "Updates" }, { tab: "promotions", title: "Promotions" },
                    { tab: "paperTrail", title: "Paper Trail" }]
            delegate: CheckBox {
                required property var modelData
                objectName: "groupBySender_" + modelData.tab
                text: modelData.title
                checked: list.groupedTabs.indexOf(modelData.tab) >= 0
                onToggled: list.setTabGroupedBySender(modelData.tab, checked)
            }
        }
    }
    Label {
        text: "Compact puts the sender and subject on one line; Standard uses smaller avatars. Use Ctrl++ and Ctrl+− to change the reader's text size."
        font: Theme.font("footnote")
        color: Theme.colors.inkSoft
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.maximumWidth: 520
    }
}
