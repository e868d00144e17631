// The sheet that adds, edits or deletes a custom inbox tab: its symbol and name, and the
// conditions of the Inbox mail it takes. Everything is the editor's working copy until "Add Tab"
// or "Save"; Delete… asks first.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

OrganizerEditorFrame {
    id: sheet
    objectName: "customTabEditor"
    required property var editor
    required property var store

    title: editor.title
    caption: editor.caption
    saveTitle: editor.saveTitle
    canSave: editor.canSave
    deletable: !editor.isNew
    onDeleteRequested: confirmDelete.open()
    onSaveRequested: if (editor.save()) dismiss()
    onOpened: nameField.forceActiveFocus()

    OrganizerFormSection {
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SymbolPicker {
                Layout.alignment: Qt.AlignVCenter
                symbol: sheet.editor.symbol
                choices: sheet.editor.symbolChoices
                onSymbolChanged: sheet.editor.symbol = symbol
            }
            OrganizerNameField {
                id: nameField
                objectName: "customTabName"
                Layout.fillWidth: true
                placeholderText: "Receipts"
                text: sheet.editor.name
                onTextEdited: sheet.editor.name = text
            }
        }
    }
    OrganizerFormSection {
        heading: "Mail that matches"
        inset: 2
        ConditionSetEditor {
            Layout.fillWidth: true
            conditions: sheet.editor.conditions
            accounts: sheet.store.accounts
        }
    }

    OrganizerDeleteQuestion {
        id: confirmDelete
        objectName: "customTabDeleteQuestion"
        title: sheet.editor.deleteTitle
        message: sheet.editor.deleteMessage
        deleteTitle: "Delete Tab"
        onConfirmed: {
            sheet.editor.remove()
            sheet.dismiss()
        }
    }
}
