// The General pane's default-mail-app row: whether mailto: links open in Corvane, with "Make
// Default" while they don't. What it says comes from the shared DefaultMailApp model.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

PrefAnchor {
    id: row
    required property var model
    setting: "defaultApp"
    Layout.fillWidth: true
    implicitWidth: texts.implicitWidth + 12 + trailing.implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, trailing.implicitHeight)
    // The answer is read only while this row is on screen.
    readonly property bool onScreen: visible && Window.window !== null && Window.window.visible
    onOnScreenChanged: model.setShown(row, onScreen)
    Component.onCompleted: model.setShown(row, onScreen)
    Component.onDestruction: model.setShown(row, false)

    ColumnLayout {
        id: texts
        anchors.left: parent.left
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            textFormat: Text.PlainText
            text: "Default email app"
            font: Theme.font("body")
            color: Theme.colors.ink
            Layout.fillWidth: true
        }
        Text {
            objectName: "defaultAppDetail"
            textFormat: Text.PlainText
            visible: text.length > 0
            text: row.model.detail
            font: Theme.font("caption")
            color: row.model.lastError.length > 0 ? Theme.colors.alert : Theme.colors.inkSoft
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    Item {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: row.model.isDefault ? isDefaultLabel.implicitWidth : makeDefault.implicitWidth
        implicitHeight: row.model.isDefault ? isDefaultLabel.implicitHeight : makeDefault.implicitHeight
        width: implicitWidth
        height: implicitHeight
        RowLayout {
            id: isDefaultLabel
            objectName: "defaultAppIsDefault"
            visible: row.model.isDefault
            spacing: 5
            KitSymbol { symbol: "checkmark.circle.fill"; size: 14; color: Theme.colors.inkSoft }
            Text { textFormat: Text.PlainText; text: "Default"; font: Theme.font("body"); color: Theme.colors.inkSoft }
        }
        TandrelButton {
            id: makeDefault
            objectName: "makeDefaultMailApp"
            visible: !row.model.isDefault
            kind: "quiet"
            text: "Make Default"
            onClicked: row.model.makeDefault()
        }
    }
}
