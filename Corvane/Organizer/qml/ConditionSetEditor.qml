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
            text: "Match"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.colors.inkSoft
        }
        ConditionPicker {
            objectName: "conditionMatchPicker"
            accessibleLabel: "Match"
            model: ["all", "any"]
            fitsContent: true
            currentIndex: editor.conditions !== null && editor.conditions.match === "any" ? 1 : 0
            onActivated: i => editor.conditions.match = i === 1 ? "any" : "all"
        }
        Text {
            text: "of these conditions"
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

    AddRowButton {
        objectName: "addConditionButton"
        text: "Add Condition"
        onClicked: editor.conditions.addCondition()
    }
}
