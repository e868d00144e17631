// The Reading pane's "Swipes and Row Actions" section: what each swipe on a list row does, the
// hover buttons and VIPs first. Every choice and rule comes from the section's model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Settings

PrefSection {
    id: section
    objectName: "swipeSettings"
    required property var store
    header: "Swipes and Row Actions"
    footer: "A long swipe runs its action as soon as you let go. Every action can be undone, and the same actions are in the message's context menu (swipes are off while a screen reader runs)."
    ListSwipeSettingsModel { id: swipes; store: section.store }

    PrefSwitch {
        setting: "swipes"
        label: "Swipe on the trackpad to act on messages"
        checked: swipes.swipesEnabled
        onToggled: (on) => swipes.setSwipesEnabled(on)
    }
    Repeater {
        model: swipes.swipeSlots
        delegate: RowLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 12
            Text {
                textFormat: Text.PlainText
                text: modelData.title
                font: Theme.font("body")
                color: swipes.swipesEnabled ? Theme.colors.ink : Theme.colors.inkFaint
                Layout.fillWidth: true
            }
            ComboBox {
                id: picker
                objectName: "swipe_" + modelData.slot
                enabled: swipes.swipesEnabled
                textRole: "title"
                valueRole: "action"
                model: swipes.choices
                font: Theme.font("body")
                currentIndex: count > 0 ? indexOfValue(modelData.action) : -1
                onActivated: swipes.setSlot(modelData.slot, currentValue)
                accessibleLabel: modelData.title
                Layout.preferredWidth: 200
                delegate: ItemDelegate {
                    required property var modelData
                    required property int index
                    width: picker.width
                    highlighted: picker.highlightedIndex === index
                    contentItem: RowLayout {
                        spacing: 8
                        KitSymbol { symbol: modelData.symbol; size: 14; color: Theme.colors.inkSoft }
                        Text { textFormat: Text.PlainText; text: modelData.title; font: Theme.font("body"); color: Theme.colors.ink; Layout.fillWidth: true }
                    }
                }
            }
        }
    }
    PrefSwitch {
        objectName: "hoverActionsSetting"
        label: "Show Archive, Snooze and Star when pointing at a message"
        checked: swipes.hoverActions
        onToggled: (on) => swipes.setHoverActions(on)
    }
    PrefSwitch {
        objectName: "vipsFirstSetting"
        label: "Show VIPs first in inboxes"
        checked: swipes.vipsFirst
        onToggled: (on) => swipes.setVipsFirst(on)
    }
    TandrelButton {
        objectName: "restoreDefaultSwipes"
        visible: swipes.restoreShown
        kind: "quiet"
        text: "Restore Default Swipes"
        onClicked: swipes.restoreDefaultSwipes()
    }
}
