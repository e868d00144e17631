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
    signal activated(int index)
    Layout.fillWidth: true
    implicitHeight: box.implicitHeight

    Text {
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
        implicitWidth: 200
        model: row.choices
        textRole: row.textRole
        currentIndex: row.currentIndex
        font: Theme.font("body")
        Accessible.name: row.label
        onActivated: (index) => {
            row.activated(index)
            currentIndex = Qt.binding(() => row.currentIndex)
        }
    }
}
