// Fusion's ComboBox, the entries of its list this style's MenuItem (the chosen one shows in a text
// field, plain already).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.ComboBox {
    id: control
    delegate: MenuItem {
        width: ListView.view.width
        text: control.textRole ? (Array.isArray(control.model) ? modelData[control.textRole] : model[control.textRole]) : modelData
        font.weight: control.currentIndex === index ? Font.DemiBold : Font.Normal
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
    }
}
