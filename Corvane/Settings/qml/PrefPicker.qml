// A labelled pop-up picker of a settings pane; its row is the anchor of `setting`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

PrefAnchor {
    id: row
    property string label
    property var choices: []       // texts, or objects with `textRole`
    property string textRole: ""
    property int currentIndex: -1
    // Wide enough for the longest choice.
    property real pickerWidth: 200
    signal activated(int index)
    Layout.fillWidth: true
    // From the parts' own sizes, never the laid-out width, which follows from it.
    implicitWidth: title.implicitWidth + 12 + box.implicitWidth
    implicitHeight: box.implicitHeight

    Text {
        id: title
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.right: box.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        font: Theme.font("body")
        color: Theme.colors.ink
        elide: Text.ElideRight
    }
    ComboBox {
        id: box
        objectName: row.setting.length > 0 ? row.setting + "Picker" : ""
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: row.pickerWidth
        model: row.choices
        textRole: row.textRole
        currentIndex: row.currentIndex
        font: Theme.font("body")
        accessibleLabel: row.label
        onActivated: (index) => {
            row.activated(index)
            currentIndex = Qt.binding(() => row.currentIndex)
        }
    }
}
