// A labelled switch of a settings pane, with an optional second line; its row is the anchor of
// `setting`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

PrefAnchor {
    id: row
    property string label
    property string detail
    property bool checked
    property bool switchEnabled: true
    signal toggled(bool on)
    Layout.fillWidth: true
    // From the parts' own sizes, never the laid-out width, which follows from it.
    implicitWidth: texts.implicitWidth + 12 + toggle.implicitWidth
    implicitHeight: Math.max(toggle.implicitHeight, texts.implicitHeight)

    ColumnLayout {
        id: texts
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            textFormat: Text.PlainText
            text: row.label
            font: Theme.font("body")
            color: row.switchEnabled ? Theme.colors.ink : Theme.colors.inkFaint
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Text {
            textFormat: Text.PlainText
            visible: row.detail.length > 0
            text: row.detail
            font: Theme.font("caption")
            color: Theme.colors.inkSoft
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    Switch {
        id: toggle
        objectName: row.setting.length > 0 ? row.setting + "Switch" : ""
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        // The switch shows the stored value only: a click asks for the change, and the value
        // comes back once it is made (or not, when it is refused). It stays checkable, so that a
        // screen reader meets a check box and says its state, not a push button's.
        checked: row.checked
        enabled: row.switchEnabled
        Accessible.name: row.label
        // Asked first: a change made at once leaves the check as the click set it.
        onToggled: {
            row.toggled(checked)
            checked = Qt.binding(() => row.checked)
        }
    }
}
