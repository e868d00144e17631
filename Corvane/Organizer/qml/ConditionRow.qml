// One condition of the condition set editor: field, operator, the value (text, account or
// nothing) and the remove button. A row of the editor's ConditionSetModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

RowLayout {
    id: row
    required property int index
    required property int fieldIndex
    required property int operatorIndex
    required property var operatorChoices
    required property string value
    required property string valueKind
    required property string placeholder
    required property string fieldTitle
    required property int accountIndex
    property var conditions: null

    objectName: "conditionRow"
    spacing: 6

    ConditionPicker {
        objectName: "conditionFieldPicker"
        Layout.preferredWidth: 128
        accessibleLabel: "Field"
        model: row.conditions !== null ? row.conditions.fieldChoices : []
        currentIndex: row.fieldIndex
        // A field the menu leaves out (Account with fewer than two accounts) shows no item.
        displayText: currentIndex < 0 ? "" : currentText
        onActivated: i => row.conditions.chooseField(row.index, i)
    }
    ConditionPicker {
        objectName: "conditionOperatorPicker"
        Layout.preferredWidth: 118
        accessibleLabel: "Operator"
        model: row.operatorChoices
        currentIndex: row.operatorIndex
        onActivated: i => row.conditions.chooseOperator(row.index, i)
    }
    TextField {
        objectName: "conditionValueField"
        visible: row.valueKind === "text"
        Layout.fillWidth: true
        implicitHeight: 24
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.colors.ink
        placeholderText: row.placeholder
        placeholderTextColor: Theme.colors.inkFaint
        selectByMouse: true
        Accessible.name: row.fieldTitle
        text: row.value
        onTextEdited: row.conditions.setValue(row.index, text)
        background: Rectangle {
            radius: 5
            color: Theme.colors.card
            border.width: parent.activeFocus ? 2 : 1
            border.color: parent.activeFocus ? Theme.alpha(Theme.colors.focusRing, 0.8) : Theme.colors.rule
        }
    }
    ConditionPicker {
        objectName: "conditionAccountPicker"
        visible: row.valueKind === "account"
        Layout.fillWidth: true
        accessibleLabel: "Account"
        model: row.conditions !== null ? row.conditions.accountChoices : []
        currentIndex: row.accountIndex
        displayText: currentIndex < 0 ? "" : currentText
        onActivated: i => row.conditions.chooseAccount(row.index, i)
    }
    Item {
        visible: row.valueKind === "none"
        Layout.fillWidth: true
    }
    QuietIconButton {
        objectName: "removeConditionButton"
        symbol: "minus.circle"
        size: 20
        enabled: row.conditions !== null && row.conditions.canRemove
        tooltip: "Remove Condition"
        Accessible.name: "Remove condition"
        onClicked: row.conditions.removeCondition(row.index)
    }
}
