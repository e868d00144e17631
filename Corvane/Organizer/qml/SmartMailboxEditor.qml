// The sheet that adds, edits or deletes a sidebar filter (a smart mailbox): its symbol and name,
// which accounts it gathers from (offered from two accounts on), and the conditions of the Inbox
// mail it shows. Everything is the editor's working copy until "Add Filter" or "Save".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

OrganizerEditorFrame {
    id: sheet
    objectName: "smartMailboxEditor"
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
                objectName: "smartMailboxName"
                Layout.fillWidth: true
                placeholderText: "GitHub"
                text: sheet.editor.name
                onTextEdited: sheet.editor.name = text
            }
        }
        RowLayout {
            Layout.fillWidth: true
            visible: sheet.editor.showsAccounts
            spacing: 8
            Label {
                text: "Accounts"
                font: Theme.font("body")
                color: Theme.colors.ink
            }
            Item { Layout.fillWidth: true }
            ComboBox {
                objectName: "smartMailboxAccounts"
                Layout.preferredWidth: 240
                model: sheet.editor.accountChoices
                currentIndex: sheet.editor.accountIndex
                onActivated: (index) => sheet.editor.accountIndex = index
                accessibleLabel: "Accounts"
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
        objectName: "smartMailboxDeleteQuestion"
        title: sheet.editor.deleteTitle
        message: sheet.editor.deleteMessage
        deleteTitle: "Delete Filter"
        onConfirmed: {
            sheet.editor.remove()
            sheet.dismiss()
        }
    }
}
