import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// The settings window's swipe and row action section: what each swipe does, and the hover buttons.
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
        text: "Swipe on rows with the touchpad"
        checked: list.swipesActive
        onToggled: list.setSwipesEnabled(checked)
    }
    GridLayout {
        columns: 2
        columnSpacing: 16
        rowSpacing: 10
        enabled: list.swipesActive
        Repeater {
            model: section.slots
            delegate: RowLayout {
                required property var modelData
                Layout.columnSpan: 2
                spacing: 16
                Label { text: modelData.title + ":"; color: Theme.colors.inkSoft; Layout.preferredWidth: 130; horizontalAlignment: Text.AlignRight }
                ComboBox {
                    objectName: "swipe_" + modelData.slot
                    textRole: "title"
                    valueRole: "action"
                    model: list.swipeChoices()
                    currentIndex: indexOfValue(modelData.action)
                    onActivated: list.setSwipeSlot(modelData.slot, currentValue)
                }
            }
        }
    }
    CheckBox { text: "Show action buttons when the pointer is over a row"; checked: list.hoverActions; onToggled: list.setSetting("listHoverActions", checked) }
}
