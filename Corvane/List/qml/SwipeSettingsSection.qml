import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// The settings window's swipe and row action section: what each swipe does, the hover buttons and
// VIPs first.
ColumnLayout {
    id: section
    objectName: "swipeSettings"
    required property var store
    spacing: 12
    MessageListController { id: list; store: section.store }
    property var slots: list.swipeSlots()
    Connections { target: list; function onStyleChanged() { section.slots = list.swipeSlots() } }

    Label { text: "Swipes and Row Actions"; font: Theme.font("title3"); color: Theme.colors.ink }
    CheckBox {
        objectName: "swipesEnabled"
        text: "Swipe on the trackpad to act on messages"
        checked: list.swipesEnabled
        onToggled: list.setSwipesEnabled(checked)
    }
    GridLayout {
        columns: 2
        columnSpacing: 16
        rowSpacing: 10
        enabled: list.swipesEnabled
        Repeater {
            model: section.slots
            delegate: RowLayout {
                required property var modelData
                Layout.columnSpan: 2
                spacing: 16
                Label { textFormat: Text.PlainText; text: modelData.title; color: Theme.colors.inkSoft; Layout.preferredWidth: 130; horizontalAlignment: Text.AlignRight }
                ComboBox {
                    id: picker
                    objectName: "swipe_" + modelData.slot
                    textRole: "title"
                    valueRole: "action"
                    model: list.swipeChoices()
                    currentIndex: count > 0 ? indexOfValue(modelData.action) : -1
                    onActivated: list.setSwipeSlot(modelData.slot, currentValue)
                    Layout.preferredWidth: 200
                    delegate: ItemDelegate {
                        required property var modelData
                        required property int index
                        width: picker.width
                        highlighted: picker.highlightedIndex === index
                        contentItem: RowLayout {
                            spacing: 8
                            KitSymbol { symbol: modelData.symbol; size: 14; color: Theme.colors.inkSoft }
                            Label { textFormat: Text.PlainText; text: modelData.title; color: Theme.colors.ink; Layout.fillWidth: true }
                        }
                    }
                }
            }
        }
    }
    CheckBox {
        objectName: "hoverActionsSetting"
        text: "Show Archive, Snooze and Star when pointing at a message"
        checked: list.hoverActionsSetting
        onToggled: list.setSetting("listHoverActions", checked)
    }
    CheckBox {
        objectName: "vipsFirstSetting"
        text: "Show VIPs first in inboxes"
        checked: list.vipsFirst
        onToggled: list.setSetting("listVIPsFirst", checked)
    }
    Button {
        objectName: "restoreDefaultSwipes"
        visible: !list.swipesStandard
        text: "Restore Default Swipes"
        onClicked: list.restoreDefaultSwipes()
    }
    Label {
        text: "A long swipe runs its action as soon as you let go. Every action can be undone, and the same actions are in the message's context menu (swipes are off while a screen reader runs)."
        font: Theme.font("footnote")
        color: Theme.colors.inkSoft
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.maximumWidth: 520
    }
}
