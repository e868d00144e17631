import QtQml
import QtQuick
import Qt.labs.platform as Platform

// The command groups (AppLockCommands, CheckForUpdatesCommand with its CheckForUpdatesMenuButton
// and UpdateAvailableMenuItems, ComposeFormatCommands, ProfileCommands, TandrelCommands,
// KeyboardCommands, AboutButton, NewMessageButton, ReaderZoomItems) are entries of these menus.
// The same menus in the desktop's own menu bar.
Item {
    id: menus
    // The toolbar's commands read once per change: each read of the map property makes it anew.
    readonly property var commands: mainToolbar.byID
    Component { id: linkSeparator; Platform.MenuSeparator {} }

    // The Mailbox and Message menus and View › Profile, from the app's one list of their commands
    // (mailCommands). A row names the submenu it sits in and its place there.
    Component {
        id: nativeCommand
        Platform.MenuItem {
            property var row
            text: row.title
            shortcut: row.shortcut
            enabled: row.enabled
            separator: row.kind === "separator"
            checkable: row.checkable
            checked: row.checked
            onTriggered: {
                if (row.kind !== "item") return
                row.items.trigger(row.itemId)
                // A check item shows the list's state, not the click's toggle.
                if (checkable) checked = Qt.binding(() => row.checked)
            }
        }
    }
    Component {
        id: nativeSubmenu
        Platform.Menu {
            property var row
            title: row.title
        }
    }
    Component {
        id: commandRow
        QtObject {
            property var items: null
            readonly property string itemId: model.itemId
            readonly property string kind: model.kind
            readonly property string title: model.title
            readonly property string shortcut: model.shortcut
            readonly property bool enabled: model.enabled && model.kind === "item"
            readonly property bool checkable: model.checkable
            readonly property bool checked: model.checked
            readonly property string menu: model.menu
            readonly property int position: model.position
            property var entry: null
            property var target: null
        }
    }
    // `submenus` holds the list's submenus by their identifiers, for the rows inside them.
    function addRow(top, submenus, items, row) {
        row.items = items
        const target = row.menu.length === 0 ? top : submenus[row.menu]
        if (!target) return
        row.target = target
        if (row.kind === "submenu") {
            row.entry = nativeSubmenu.createObject(target, {row: row})
            submenus[row.itemId] = row.entry
            target.insertMenu(row.position, row.entry)
        } else {
            row.entry = nativeCommand.createObject(target, {row: row})
            target.insertItem(row.position, row.entry)
        }
    }
    function removeRow(row) {
        if (!row.target || !row.entry) return
        if (row.kind === "submenu") row.target.removeMenu(row.entry)
        else row.target.removeItem(row.entry)
        row.entry.destroy()
    }
    Instantiator {
        property var submenus: ({})
        model: mailCommands.mailboxItems
        delegate: commandRow
        onObjectAdded: (index, row) => menus.addRow(nativeMailboxMenu, submenus, model, row)
        onObjectRemoved: (index, row) => menus.removeRow(row)
    }
    Instantiator {
        property var submenus: ({})
        model: mailCommands.messageItems
        delegate: commandRow
        onObjectAdded: (index, row) => menus.addRow(nativeMessageMenu, submenus, model, row)
        onObjectRemoved: (index, row) => menus.removeRow(row)
    }
    Instantiator {
        property var submenus: ({})
        model: mailCommands.profileItems
        delegate: commandRow
        onObjectAdded: (index, row) => menus.addRow(nativeProfileMenu, submenus, model, row)
        onObjectRemoved: (index, row) => menus.removeRow(row)
    }

    Platform.MenuBar {
        Platform.Menu {
            title: qsTr("&File")
            Platform.MenuItem { text: qsTr("&New Message"); shortcut: "Ctrl+N"; enabled: mailCommands.canNewMessage; onTriggered: appWindows.openCompose({}) }
            Platform.MenuItem { text: "Open Message in New Window"; enabled: readerCommands.canOpenMessageWindow; onTriggered: readerCommands.openMessageWindow() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Print…"; shortcut: "Ctrl+P"; enabled: readerCommands.canPrint; onTriggered: readerCommands.print() }
            Platform.MenuItem { text: "Export as PDF…"; shortcut: "Ctrl+Shift+E"; enabled: readerCommands.canPrint; onTriggered: readerCommands.exportPdf() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: qsTr("&Settings…"); shortcut: "Ctrl+,"; onTriggered: appWindows.openSettings() }
            Platform.MenuItem { text: qsTr("Lock Corvane"); shortcut: appLock.lockNowKeys; enabled: appLock.canLockNow; onTriggered: appLock.lockNow() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: qsTr("&Quit Corvane"); shortcut: "Ctrl+Q"; onTriggered: appWindows.quit() }
        }
        // The desktop's own menus undo in their text fields; Undo here takes back the last mail action.
        Platform.Menu {
            title: qsTr("E&dit")
            Platform.MenuItem {
                text: mailCommands.undoTitle(false)
                shortcut: "Ctrl+Z"
                enabled: mailCommands.canUndo
                onTriggered: mailCommands.undo()
            }
        }
        Platform.Menu {
            id: nativeMailboxMenu
            title: qsTr("&Mailbox")
        }
        Platform.Menu {
            id: nativeMessageMenu
            title: qsTr("M&essage")
        }
        Platform.Menu {
            title: qsTr("&View")
            Platform.MenuItem { text: mailCommands.sidebarTitle(window.sidebarShown); onTriggered: window.toggleSidebar() }
            Platform.Menu { id: nativeProfileMenu; title: "Profile" }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Bigger Text"; shortcut: "Ctrl++"; enabled: mailCommands.canZoomIn; onTriggered: mailCommands.zoomIn() }
            Platform.MenuItem { text: "Smaller Text"; shortcut: "Ctrl+-"; enabled: mailCommands.canZoomOut; onTriggered: mailCommands.zoomOut() }
            Platform.MenuItem { text: "Actual Size"; shortcut: "Ctrl+0"; enabled: mailCommands.canActualSize; onTriggered: mailCommands.actualSize() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Search Mail"; shortcut: "Ctrl+Alt+F"; onTriggered: keyboard.focusSearch() }
            Platform.MenuItem { text: "Customize Toolbar…"; onTriggered: toolbarLayout.customizing = true }
        }
        Platform.Menu {
            id: nativeHelpMenu
            title: qsTr("&Help")
            Platform.MenuItem { text: qsTr("&Welcome to Corvane"); onTriggered: onboardingHost.show() }
            Platform.MenuItem { text: "Keyboard Shortcuts"; shortcut: "Ctrl+/"; onTriggered: keyboard.showCheatSheet = true }
            Platform.MenuItem { text: qsTr("&About Corvane"); onTriggered: appWindows.openAbout() }
            Platform.MenuItem {
                text: "Check for Updates…"
                enabled: updater.canCheckForUpdates
                onTriggered: updater.checkForUpdates()
            }
            Platform.MenuItem {
                text: updater.updateAvailableTitle
                visible: updater.updateAvailable
                onTriggered: updater.checkForUpdates()
            }
            Platform.MenuSeparator { visible: updater.updateAvailable }
            Platform.MenuSeparator {}
            Instantiator {
                model: helpMenu.links
                delegate: Platform.MenuItem {
                    required property var modelData
                    text: modelData.title
                    onTriggered: helpMenu.open(modelData.url)
                }
                onObjectAdded: (index, item) => {
                    if (item.modelData.startsSection) nativeHelpMenu.addItem(linkSeparator.createObject(nativeHelpMenu))
                    nativeHelpMenu.addItem(item)
                }
            }
        }
    }
}
