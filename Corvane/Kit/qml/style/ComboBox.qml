// Fusion's ComboBox, the entries of its list this style's MenuItem (the chosen one shows in a text
// field, plain already). Its value is said with its name as it is reached, and each new value chosen
// is said as it is chosen.
import QtQuick
import QtQuick.Controls.Fusion as Fusion
// The kit's views, for its announcer (the style is a module of its own).
import "qrc:/corvane/qml" as KitViews

Fusion.ComboBox {
    id: control
    // What the box sets ("Size"). A screen reader reads a combo box's value from its list's chosen
    // entry or its own text, neither of which a Qt Quick box has: the name carries the value.
    property string accessibleLabel
    Accessible.name: accessibleLabel.length > 0 ? accessibleLabel + ", " + control.displayText : control.displayText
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
    // Each value a person chooses, with the arrows or from the open list: the box keeps the keys
    // throughout, and a screen reader leaves a combo box's new name unsaid.
    onActivated: if (control.activeFocus) valueAnnouncer.say(control.displayText)
    KitViews.Announcer { id: valueAnnouncer; objectName: "comboValueAnnouncement" }
}
