// The conditions of a rule, a custom tab or a sidebar filter: the match mode once there are two
// conditions or more, one row per condition, and "Add Condition". Every edit goes straight into the
// caller's working copy (`conditions`, a ConditionSetModel).
// Usage: ConditionSetEditor { conditions: editor.conditions; accounts: store.accounts }
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: editor
    property var conditions: null
    // The store's account list: the accounts an Account condition may name, in its order.
    property var accounts: null

    objectName: "conditionSetEditor"
    spacing: 8

    Binding {
        target: editor.conditions
        when: editor.conditions !== null
        property: "accounts"
        value: editor.accounts
    }

    RowLayout {
        objectName: "conditionMatchHeader"
        visible: editor.conditions !== null && editor.conditions.showsMatchHeader
        spacing: 4

        Text {
            text: qsTr("Match")
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.inkSoft
        }
        ConditionPicker {
            objectName: "conditionMatchPicker"
            Accessible.name: qsTr("Match")
            model: [qsTr("all"), qsTr("any")]
            fitsContent: true
            currentIndex: editor.conditions !== null && editor.conditions.match === "any" ? 1 : 0
            onActivated: i => editor.conditions.match = i === 1 ? "any" : "all"
        }
        Text {
            text: qsTr("of these conditions")
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.inkSoft
        }
    }

    Repeater {
        model: editor.conditions
        delegate: ConditionRow {
            Layout.fillWidth: true
            conditions: editor.conditions
        }
    }

    AbstractButton {
        id: addButton
        objectName: "addConditionButton"
        text: qsTr("Add Condition")
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        padding: 3
        opacity: pressed ? 0.6 : 1
        Accessible.role: Accessible.Button
        Accessible.name: text
        onClicked: editor.conditions.addCondition()

        contentItem: Row {
            spacing: 4
            KitSymbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "plus"
                size: 11
                color: Theme.colors.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: addButton.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.colors.accent
            }
        }
        background: Rectangle {
            radius: 4
            color: "transparent"
            border.width: addButton.visualFocus ? 2 : 0
            border.color: Theme.alpha(Theme.colors.focusRing, 0.7)
        }
    }
}
