// The settings-search anchor (SettingAnchorModifier) as a wrapper item.
// The row of one findable setting: lights up briefly when the settings search reveals it, and is
// scrolled into the middle of the pane then. The light lies around the row and never changes its
// size.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Item {
    id: anchor
    objectName: setting.length > 0 ? "settingAnchor_" + setting : ""
    property string setting
    property bool active: true
    readonly property bool lit: active && setting.length > 0 && settingsModel.highlight === setting
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Rectangle {
        objectName: "settingHighlight"
        anchors.fill: parent
        anchors.margins: -4
        anchors.leftMargin: -6
        anchors.rightMargin: -6
        radius: 6
        color: Theme.colors.accentWash
        border.width: 1
        border.color: Theme.alpha(Theme.colors.accent, 0.5)
        opacity: anchor.lit ? 1 : 0
        visible: opacity > 0
        Accessible.ignored: true
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
    }
    Item { id: holder; anchors.fill: parent }

    onLitChanged: if (lit && ApplicationWindow.window && ApplicationWindow.window.centerOn) ApplicationWindow.window.centerOn(anchor)
}
