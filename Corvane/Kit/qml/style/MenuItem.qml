// Fusion's MenuItem, its title plain (PlainIconLabel.qml says why).
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.MenuItem {
    id: control
    // Spoken as shown: "&File" is read "File". Qt gives every entry as a plain menu item and tells
    // a screen reader only when one is checked: a submenu's title says it is one, and a check entry
    // that is off says so.
    Accessible.name: spoken(contentItem && contentItem.withoutMnemonic ? contentItem.withoutMnemonic(text) : text)
    function spoken(title) {
        if (control.subMenu) return title + ", submenu"
        return control.checkable && !control.checked ? title + ", not checked" : title
    }
    // The menu leaves the keys where the choice puts them (Menu.qml).
    onTriggered: {
        for (let menu = control.menu; menu; menu = menu.parentMenu)
            if (menu.chosen !== undefined) menu.chosen = true
    }
    contentItem: PlainIconLabel {
        readonly property real arrowPadding: control.subMenu && control.arrow ? control.arrow.width + control.spacing : 0
        readonly property real indicatorPadding: control.checkable && control.indicator ? control.indicator.width + control.spacing : 0
        leftPadding: !control.mirrored ? indicatorPadding : arrowPadding
        rightPadding: control.mirrored ? indicatorPadding : arrowPadding
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        alignment: Qt.AlignLeft
        icon: control.icon
        text: control.text
        font: control.font
        color: control.down || control.highlighted ? Fusion.Fusion.highlightedText(control.palette) : control.palette.text
    }
}
