import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// A list page's menu picker: the chosen option's title and a chevron; the menu lists `options`
// (objects with `value`, `title` and an optional `symbol`) with the chosen one checked.
ToolButton {
    id: picker
    property var options: []
    property var selection
    property string help
    // The name each menu entry carries, followed by its value.
    property string entryName: "pick_"
    signal picked(var value)

    readonly property var chosen: {
        for (const option of options) if (option.value === selection) return option
        return options.length > 0 ? options[0] : null
    }
    implicitHeight: 26
    hoverEnabled: true
    Accessible.name: help
    ToolTip.visible: hovered && help.length > 0
    ToolTip.delay: 600
    ToolTip.text: help
    background: Rectangle {
        radius: 6
        color: picker.hovered || menu.visible ? Theme.alpha(Theme.colors.ink, 0.06) : "transparent"
        border.width: 1
        border.color: Theme.colors.rule
    }
    contentItem: RowLayout {
        spacing: 6
        Label {
            textFormat: Text.PlainText
            objectName: picker.objectName + "Title"
            text: picker.chosen ? picker.chosen.title : ""
            font: Theme.font("callout")
            color: Theme.colors.ink
            leftPadding: 4
        }
        KitSymbol { symbol: "chevron.down"; size: 9; color: Theme.colors.inkSoft }
    }
    onClicked: menu.open()

    Menu {
        id: menu
        y: picker.height + 2
        Repeater {
            model: picker.options
            delegate: MenuItem {
                required property var modelData
                objectName: picker.entryName + modelData.value
                text: modelData.title
                checkable: true
                checked: modelData.value === picker.selection
                onTriggered: picker.picked(modelData.value)
            }
        }
    }
}
