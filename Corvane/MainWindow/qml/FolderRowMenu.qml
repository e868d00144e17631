// A folder row's context menu with the name prompt, the delete and empty-Junk questions and the
// error alert its commands need. Titles, texts and what each command does come from
// FolderRowActions; the pin item from the sidebar model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.MainWindow

Item {
    id: root
    required property var actions
    required property var rows
    property int row: -1
    property string pinTitle

    // Opens the menu of the sidebar row at `index` (key: its sidebar key).
    function entry(action) {
        const items = actions.menuItems
        for (let i = 0; i < items.length; ++i)
            if (items[i].action === action) return items[i]
        return null
    }
    function lineBefore(action) {
        const found = entry(action)
        return found !== null && found.separator
    }
    function openFor(index, key) {
        if (!actions.target(key)) return
        row = index
        pinTitle = rows.pinTitle(index)
        menu.popup()
    }

    Menu {
        id: menu
        objectName: "folderMenu"
        // A popup doesn't hand the window's palette to its items: both take the theme's colours.
        palette.window: Theme.colors.card
        palette.windowText: Theme.colors.ink
        palette.light: Theme.colors.card
        palette.mid: Theme.colors.rule
        palette.dark: Theme.colors.rule
        palette.highlight: Theme.colors.accent
        palette.highlightedText: "white"
        // Pinning belongs to the sidebar model; the entry only shows its title.
        FolderMenuEntry {
            entry: root.pinTitle.length > 0 ? { "title": root.pinTitle, "action": "pin", "destructive": false } : null
            actions: root.actions
            onTriggered: root.rows.togglePin(root.row)
        }
        MenuSeparator { visible: root.lineBefore("emptyJunk"); height: visible ? implicitHeight : 0 }
        FolderMenuEntry { entry: root.entry("emptyJunk"); actions: root.actions }
        MenuSeparator { visible: root.lineBefore("newFolder"); height: visible ? implicitHeight : 0 }
        FolderMenuEntry { entry: root.entry("newFolder"); actions: root.actions }
        FolderMenuEntry { entry: root.entry("newInside"); actions: root.actions }
        MenuSeparator { visible: root.lineBefore("rename"); height: visible ? implicitHeight : 0 }
        FolderMenuEntry { entry: root.entry("rename"); actions: root.actions }
        FolderMenuEntry { entry: root.entry("delete"); actions: root.actions }
    }

    // The name prompt: "New Folder", "New Folder in “…”" or "Rename “…”".
    Dialog {
        id: prompt
        objectName: "folderNamePrompt"
        // The drawn header below replaces the title's own; the title names the dialog to a screen
        // reader.
        title: root.actions.promptTitle
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(380, parent ? parent.width - 40 : 380)
        modal: true
        closePolicy: Popup.CloseOnEscape
        padding: 20
        readonly property bool shown: root.actions.promptOpen
        onShownChanged: shown ? open() : close()
        onOpened: nameField.forceActiveFocus()
        onRejected: root.actions.cancelPrompt()
        background: Rectangle {
            radius: 10
            color: Theme.colors.card
            border.color: Theme.colors.rule
            border.width: 1
        }
        header: Label {
            objectName: "folderNamePromptTitle"
            text: root.actions.promptTitle
            textFormat: Text.PlainText
            font: Theme.tokenFont("sheetTitle")
            color: Theme.colors.ink
            leftPadding: 20
            rightPadding: 20
            topPadding: 20
            elide: Text.ElideMiddle
        }
        contentItem: ColumnLayout {
            spacing: 10
            Label {
                objectName: "folderNamePromptMessage"
                visible: text.length > 0
                text: root.actions.promptMessage
                textFormat: Text.PlainText
                font: Theme.tokenFont("body")
                color: Theme.colors.inkSoft
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            TextField {
                id: nameField
                objectName: "folderNameField"
                Layout.fillWidth: true
                placeholderText: "Name"
                Accessible.name: "Name"
                text: root.actions.name
                onTextEdited: root.actions.name = text
                Keys.onReturnPressed: root.actions.commit()
                Keys.onEnterPressed: root.actions.commit()
            }
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            TandrelButton {
                objectName: "folderNamePromptCancel"
                kind: "quiet"
                text: "Cancel"
                Layout.bottomMargin: 16
                onClicked: prompt.reject()
            }
            TandrelButton {
                objectName: "folderNamePromptCommit"
                text: root.actions.promptButton
                Layout.bottomMargin: 16
                Layout.rightMargin: 20
                onClicked: root.actions.commit()
            }
        }
    }

    AlertDialog {
        objectName: "deleteFolderConfirm"
        parent: Overlay.overlay
        shown: root.actions.deleteOpen
        title: root.actions.deleteTitle
        message: "The folder and every message in it are deleted from the server. This can't be undone."
        choices: root.actions.deleteChoices
        onChosen: root.actions.confirmDelete()
        onCancelled: root.actions.cancelConfirm()
    }
    AlertDialog {
        objectName: "emptyJunkConfirm"
        parent: Overlay.overlay
        shown: root.actions.emptyJunkOpen
        title: "Empty Junk?"
        message: root.actions.emptyJunkMessage
        choices: root.actions.emptyJunkChoices
        onChosen: root.actions.confirmEmptyJunk()
        onCancelled: root.actions.cancelConfirm()
    }
    AlertDialog {
        objectName: "folderError"
        parent: Overlay.overlay
        shown: root.actions.errorText.length > 0
        title: "Couldn't Change the Folder"
        message: root.actions.errorText
        choices: root.actions.errorChoices
        onCancelled: root.actions.dismissError()
    }
}
