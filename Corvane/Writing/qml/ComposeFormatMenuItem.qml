// One item of a compose window's Format menu: its title with the editor's key for it at the
// trailing end, enabled only while the body is editable rich text.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

MenuItem {
    id: item
    required property var compose
    property string keys
    enabled: compose.formatMenuEnabled
    leftPadding: 12
    rightPadding: 12
    implicitWidth: Math.max(220, contentItem.implicitWidth + leftPadding + rightPadding)
    contentItem: RowLayout {
        spacing: 16
        opacity: item.enabled ? 1 : 0.4
        Text {
            textFormat: Text.PlainText
            text: item.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.colors.ink
            Layout.fillWidth: true
        }
        Text {
            textFormat: Text.PlainText
            visible: item.keys.length > 0
            text: item.keys
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.inkFaint
        }
    }
}
