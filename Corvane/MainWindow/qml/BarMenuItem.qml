import QtQuick
import QtQuick.Controls
import Corvane.Kit
import CorvaneStyle

// An entry of the window's menus: its title (plain: a profile's or a folder's name shows as typed),
// and its key at the far end, faint, as a desktop menu shows it.
MenuItem {
    id: entry
    objectName: "menuCommand"
    readonly property string keys: action && action.shortcut ? String(action.shortcut) : ""
    // Spoken as shown: "&New Message" is read "New Message".
    Accessible.name: entry.spoken(title.withoutMnemonic(entry.text))
    contentItem: Item {
        readonly property real arrowPadding: entry.subMenu && entry.arrow ? entry.arrow.width + entry.spacing : 0
        readonly property real indicatorPadding: entry.checkable && entry.indicator ? entry.indicator.width + entry.spacing : 0
        // The theme's own colours: a menu made before a switch to dark keeps no stale palette.
        readonly property color ink: entry.enabled ? Theme.tokens.text : Theme.tokens.textTertiary
        implicitWidth: indicatorPadding + title.implicitWidth + (keyText.text.length > 0 ? 32 + keyText.implicitWidth : 0) + arrowPadding
        implicitHeight: Math.max(title.implicitHeight, keyText.implicitHeight)
        PlainIconLabel {
            id: title
            x: parent.indicatorPadding
            width: Math.min(implicitWidth, parent.width - x - parent.arrowPadding - (keyText.text.length > 0 ? keyText.implicitWidth + 16 : 0))
            anchors.verticalCenter: parent.verticalCenter
            spacing: entry.spacing
            mirrored: entry.mirrored
            display: entry.display
            alignment: Qt.AlignLeft
            icon: entry.icon
            text: entry.text
            font: entry.font
            color: parent.ink
        }
        Label {
            id: keyText
            objectName: "menuKeys"
            textFormat: Text.PlainText
            anchors.right: parent.right
            anchors.rightMargin: parent.arrowPadding
            anchors.verticalCenter: parent.verticalCenter
            text: entry.keys
            // Read as key names ("Control O"), not spelled out as the letters of "Ctrl".
            Accessible.name: entry.keys.length > 0 ? Blocks.keycapLabel(Blocks.keysFromText(entry.keys), false) : ""
            font: Theme.font("caption", true)
            color: parent.ink
            opacity: 0.6
        }
    }
}
