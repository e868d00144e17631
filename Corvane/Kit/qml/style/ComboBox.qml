// Fusion's ComboBox, the entries of its list this style's MenuItem (the chosen one shows in a text
// field, plain already).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.ComboBox {
    id: control
    // The chosen entry shows in a text field that a screen reader would read as one more,
    // unnamed field, and the picker as an editable combo box: unless the box takes typing, the
    // field is left out and the box speaks its value itself.
    Binding {
        target: control.contentItem
        property: "Accessible.ignored"
        value: !control.editable
    }
    delegate: MenuItem {
        width: ListView.view.width
        text: control.textRole ? (Array.isArray(control.model) ? modelData[control.textRole] : model[control.textRole]) : modelData
        font.weight: control.currentIndex === index ? Font.DemiBold : Font.Normal
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
    }
}
