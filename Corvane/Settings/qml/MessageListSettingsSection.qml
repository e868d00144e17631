// The Reading pane's "Message List" section: how rows look, and which inbox tabs group by sender.
// Changes reach the open lists at once; every choice and rule comes from the section's model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Settings

PrefSection {
    id: section
    objectName: "messageListSettings"
    required property var store
    header: "Message List"
    footer: "Compact puts the sender and subject on one line; Standard uses smaller avatars. Use Ctrl++ and Ctrl+− to change the reader's text size."
    MessageListSettingsModel { id: list; store: section.store }

    function indexOf(choices, value) {
        for (let i = 0; i < choices.length; ++i) if (choices[i].value === value) return i
        return -1
    }

    PrefPicker {
        setting: "listDensity"
        label: "Density"
        choices: list.densityChoices
        textRole: "title"
        currentIndex: section.indexOf(list.densityChoices, list.density)
        onActivated: (index) => list.setDensity(list.densityChoices[index].value)
    }
    PrefPicker {
        setting: "previewLines"
        label: "Preview"
        choices: list.previewChoices
        textRole: "title"
        currentIndex: section.indexOf(list.previewChoices, list.previewLines)
        onActivated: (index) => list.setPreviewLines(list.previewChoices[index].value)
    }
    PrefAnchor {
        setting: "listTextSize"
        Layout.fillWidth: true
        implicitWidth: sizeTitle.implicitWidth + 12 + sizes.implicitWidth
        implicitHeight: sizes.implicitHeight
        Text {
            id: sizeTitle
            textFormat: Text.PlainText
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Text size"
            font: Theme.font("body")
            color: Theme.colors.ink
        }
        FlatSegmentedPicker {
            id: sizes
            objectName: "textSizeChoice"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            segmentName: "textSize"
            Accessible.name: sizeTitle.text
            options: list.textSizeChoices
            selection: list.textSize
            onPicked: (value) => list.setTextSize(value)
        }
    }
    PrefSwitch {
        setting: "senderAddressHover"
        label: "Show sender address on hover"
        checked: list.addressOnHover
        onToggled: (on) => list.setAddressOnHover(on)
    }
    PrefSwitch {
        objectName: "attachmentChipsSetting"
        label: "Show attachment chips"
        switchEnabled: list.chipsEnabled
        checked: list.showChips
        onToggled: (on) => list.setShowChips(on)
    }
    PrefSwitch {
        objectName: "pillsSetting"
        label: "Show labels and tabs as pills"
        checked: list.showPills
        onToggled: (on) => list.setShowPills(on)
    }
    PrefAnchor {
        setting: "groupBySender"
        visible: list.groupingShown
        Layout.fillWidth: true
        implicitWidth: tabs.implicitWidth
        implicitHeight: visible ? tabs.implicitHeight : 0
        RowLayout {
            id: tabs
            objectName: "groupBySenderSetting"
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 12
            Text {
                textFormat: Text.PlainText
                text: "Group by sender"
                font: Theme.font("body")
                color: Theme.colors.ink
                Layout.fillWidth: true
            }
            Repeater {
                model: list.tabChoices
                delegate: CheckBox {
                    required property var modelData
                    objectName: "groupBySender_" + modelData.tab
                    text: modelData.title
                    font: Theme.font("body")
                    checked: list.groupedTabs.indexOf(modelData.tab) >= 0
                    onToggled: list.setTabGrouped(modelData.tab, checked)
                }
            }
        }
    }
}
