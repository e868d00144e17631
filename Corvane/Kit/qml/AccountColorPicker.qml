// The account colours as ring swatches, 12 to a row; the selected one has a thick ring. Clicking a
// swatch sets `selection` (read it back through onSelectionChanged).
// Usage: AccountColorPicker { selection: account.colorIndex; swatchSize: 20
//                             onSelectionChanged: account.colorIndex = selection }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Grid {
    id: picker
    property int selection: 0
    property real swatchSize: 20

    columns: 12
    columnSpacing: 8
    rowSpacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: "Account colour"

    Repeater {
        model: Blocks.accountColorCount
        AbstractButton {
            id: swatch
            objectName: "colorSwatch"
            required property int index
            readonly property string colorName: Blocks.accountColorName(index)
            width: picker.swatchSize
            height: picker.swatchSize
            hoverEnabled: true
            onClicked: picker.selection = index
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: colorName
            Accessible.role: Accessible.Button
            Accessible.name: colorName
            Accessible.selected: index === picker.selection
            background: Rectangle {
                radius: width / 2
                color: "transparent"
                border.width: Blocks.pickerRingWidth(swatch.index, picker.selection, picker.swatchSize)
                border.color: Blocks.accountColor(swatch.index, Theme.dark)
                antialiasing: true
            }
            contentItem: Item {}
        }
    }
}
