// The account colours as ring swatches, 12 to a row; the selected one has a thick ring. Clicking a
// swatch sets `selection` (read it back through onSelectionChanged). From the keyboard the
// swatches are one group of radio buttons, each named by its colour: Tab stops once, on the
// chosen one (the first while none is), and the arrows choose the next or previous colour.
// Usage: AccountColorPicker { selection: account.colorIndex; swatchSize: 20
//                             onSelectionChanged: account.colorIndex = selection }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Grid {
    id: picker
    property int selection: 0
    property real swatchSize: 20
    readonly property bool chosen: selection >= 0 && selection < Blocks.accountColorCount

    columns: 12
    columnSpacing: 8
    rowSpacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: "Account colour"

    // The arrows move the choice along the colours, round from the last to the first, and the
    // focus goes with it.
    function choose(index) {
        const count = Blocks.accountColorCount
        picker.selection = (index % count + count) % count
        const swatch = swatches.itemAt(picker.selection)
        if (swatch) swatch.forceActiveFocus(Qt.TabFocusReason)
    }

    Repeater {
        id: swatches
        model: Blocks.accountColorCount
        RadioButton {
            id: swatch
            objectName: "colorSwatch"
            required property int index
            readonly property string colorName: Blocks.accountColorName(index)
            width: picker.swatchSize
            height: picker.swatchSize
            padding: 0
            hoverEnabled: true
            checked: index === picker.selection
            focusPolicy: checked || (!picker.chosen && index === 0) ? Qt.StrongFocus : Qt.ClickFocus
            onClicked: picker.selection = index
            Keys.onRightPressed: picker.choose(index + 1)
            Keys.onDownPressed: picker.choose(index + 1)
            Keys.onLeftPressed: picker.choose(index - 1)
            Keys.onUpPressed: picker.choose(index - 1)
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: colorName
            Accessible.name: colorName
            indicator: null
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
