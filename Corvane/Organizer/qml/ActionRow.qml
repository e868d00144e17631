// One action of the rule editor's "Then" section: the action picker, the folder or tab it needs,
// and the remove button. A row of the editor's ActionListModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

RowLayout {
    id: row
    required property int index
    required property int kindIndex
    required property string secondControl
    required property var folderChoices
    required property int folderIndex
    required property var tabChoices
    required property int tabIndex
    property var actions: null

    objectName: "actionRow"
    spacing: 6

    ConditionPicker {
        objectName: "actionKindPicker"
        Layout.preferredWidth: 150
        accessibleLabel: "Action"
        model: row.actions !== null ? row.actions.kindChoices : []
        currentIndex: row.kindIndex
        onActivated: i => row.actions.chooseKind(row.index, i)
    }
    ConditionPicker {
        objectName: "actionFolderPicker"
        visible: row.secondControl === "folder"
        Layout.fillWidth: true
        accessibleLabel: "Folder"
        model: row.folderChoices
        currentIndex: row.folderIndex
        onActivated: i => row.actions.chooseFolder(row.index, i)
    }
    ConditionPicker {
        objectName: "actionTabPicker"
        visible: row.secondControl === "tab"
        Layout.fillWidth: true
        accessibleLabel: "Tab"
        model: row.tabChoices
        currentIndex: row.tabIndex
        // A tab deleted since the rule was made shows no entry.
        displayText: currentIndex < 0 ? "" : currentText
        onActivated: i => row.actions.chooseTab(row.index, i)
    }
    Item {
        visible: row.secondControl === "none"
        Layout.fillWidth: true
    }
    QuietIconButton {
        objectName: "removeActionButton"
        symbol: "minus.circle"
        size: 20
        enabled: row.actions !== null && row.actions.canRemove
        tooltip: "Remove Action"
        Accessible.name: "Remove action"
        onClicked: row.actions.removeAction(row.index)
    }
}
