import QtQml
import QtQuick
import QtQuick.Controls
import Corvane.Kit

// The app's menus inside the window, for desktops without a global menu bar.
MenuBar {
    id: bar
    // The toolbar's commands read once per change: each read of the map property makes it anew.
    readonly property var commands: mainToolbar.byID
    // The window whose sidebar the View menu shows and hides.
    property var mainWindow: null

    // Given before the menus, so that their titles are made from it. A menu that Escape closed
    // while the pointer rested on its title leaves the bar counting it open: the next click on
    // that title would only close it again, and a pointer passing another title would open that
    // one. The bar is told the menu closed, as a click on the title tells it, and the keys go back
    // to the item that had them.
    delegate: MenuBarItem {
        id: title
        property bool closedByClick: false
        onTriggered: closedByClick = !!menu && menu.visible
        Connections {
            target: title.menu
            function onClosed() {
                const byClick = title.closedByClick
                title.closedByClick = false
                if (byClick || !title.highlighted || !title.hovered) return
                const focused = title.Window.activeFocusItem
                title.triggered()
                if (focused && focused !== title) focused.forceActiveFocus()
            }
        }
    }

    // The commands and their keys are made with the bar, so every key works before its menu was
    // first opened; a menu's entries are made when it first opens.
    Action { id: newMessageAction; text: qsTr("&New Message"); shortcut: "Ctrl+N"; onTriggered: appWindows.openCompose({}) }
    Action { id: openMessageInNewWindowAction; text: "Open Message in New Window"; enabled: readerCommands.canOpenMessageWindow; onTriggered: readerCommands.openMessageWindow() }
    Action { id: printAction; text: "Print…"; shortcut: "Ctrl+P"; enabled: readerCommands.canPrint; onTriggered: readerCommands.print() }
    Action { id: exportAsPDFAction; text: "Export as PDF…"; shortcut: "Ctrl+Shift+E"; enabled: readerCommands.canPrint; onTriggered: readerCommands.exportPdf() }
    Action { id: settingsAction; text: qsTr("&Settings…"); shortcut: "Ctrl+,"; onTriggered: appWindows.openSettings() }
    Action { id: lockCorvaneAction; text: qsTr("Lock Corvane"); shortcut: appLock.lockNowKeys; enabled: appLock.canLockNow; onTriggered: appLock.lockNow() }
    Action { id: quitCorvaneAction; text: qsTr("&Quit Corvane"); shortcut: "Ctrl+Q"; onTriggered: appWindows.quit() }
    Action { id: sidebarAction; text: mailCommands.sidebarTitle(bar.mainWindow && bar.mainWindow.sidebarShown); onTriggered: if (bar.mainWindow) bar.mainWindow.toggleSidebar() }
    Action { id: zoomInAction; text: "Bigger Text"; shortcut: "Ctrl++"; enabled: mailCommands.canZoomIn; onTriggered: mailCommands.zoomIn() }
    Action { id: zoomOutAction; text: "Smaller Text"; shortcut: "Ctrl+-"; enabled: mailCommands.canZoomOut; onTriggered: mailCommands.zoomOut() }
    Action { id: actualSizeAction; text: "Actual Size"; shortcut: "Ctrl+0"; enabled: mailCommands.canActualSize; onTriggered: mailCommands.actualSize() }
    Action { id: searchMailAction; text: "Search Mail"; shortcut: "Ctrl+Alt+F"; onTriggered: keyboard.focusSearch() }
    Action { id: keyboardShortcutsAction; text: "Keyboard Shortcuts"; shortcut: "Ctrl+/"; onTriggered: keyboard.showCheatSheet = true }
    Action { id: customizeToolbarAction; text: "Customize Toolbar…"; onTriggered: toolbarLayout.customizing = true }

    function fill(menu, entries) {
        if (menu.count > 0) return
        for (const entry of entries) {
            if (entry) menu.addAction(entry)
            else menu.addItem(separator.createObject(null))
        }
        placeEntries(menu)
    }
    // Entries added to an opening menu are placed at once, not in the next frame's layout, so
    // the menu shows and reports them where they are from its first frame.
    function placeEntries(menu) {
        if (menu.contentItem && menu.contentItem.forceLayout) menu.contentItem.forceLayout()
    }
    Component { id: separator; MenuSeparator {} }

    // The Mailbox and Message menus are drawn from the app's one list of their commands
    // (mailCommands); each command's action is the bar's, so its key works before the menu opens.
    Component {
        id: commandAction
        Action {
            property var row
            text: row.title
            shortcut: row.shortcut
            enabled: row.enabled
            checkable: row.checkable
            checked: row.checked
            onTriggered: row.items.trigger(row.itemId)
        }
    }
    Component { id: commandItem; MenuItem { objectName: "menuCommand" } }
    Component {
        id: sectionItem
        MenuItem {
            property var row
            objectName: "menuSection"
            text: row.title
            enabled: false
            font: Theme.font("caption")
        }
    }
    // One row of a command list: its roles, and the menu entry (and action) made for it.
    Component {
        id: commandRow
        QtObject {
            property var items: null
            readonly property string itemId: model.itemId
            readonly property string kind: model.kind
            readonly property string title: model.title
            readonly property string shortcut: model.shortcut
            readonly property bool enabled: model.enabled
            readonly property bool checkable: model.checkable
            readonly property bool checked: model.checked
            property var action: null
            property var entry: null
        }
    }
    function addRow(menu, items, index, row) {
        row.items = items
        if (row.kind === "separator") {
            row.entry = separator.createObject(null)
        } else if (row.kind === "section") {
            row.entry = sectionItem.createObject(null, {row: row})
        } else {
            row.action = commandAction.createObject(bar, {row: row})
            row.entry = commandItem.createObject(null, {action: row.action})
        }
        menu.insertItem(index, row.entry)
        placeEntries(menu)
    }
    function removeRow(menu, row) {
        menu.removeItem(row.entry)
        if (row.action) row.action.destroy()
    }
    Instantiator {
        model: mailCommands.mailboxItems
        delegate: commandRow
        onObjectAdded: (index, row) => bar.addRow(mailboxMenu, model, index, row)
        onObjectRemoved: (index, row) => bar.removeRow(mailboxMenu, row)
    }
    Instantiator {
        model: mailCommands.messageItems
        delegate: commandRow
        onObjectAdded: (index, row) => bar.addRow(messageMenu, model, index, row)
        onObjectRemoved: (index, row) => bar.removeRow(messageMenu, row)
    }

    Menu {
        id: fileMenu
        title: qsTr("&File")
        onAboutToShow: bar.fill(fileMenu, [newMessageAction, openMessageInNewWindowAction, null, printAction, exportAsPDFAction, null, settingsAction, lockCorvaneAction, null, quitCorvaneAction])
    }
    Menu {
        id: mailboxMenu
        objectName: "mailboxMenu"
        title: qsTr("&Mailbox")
    }
    Menu {
        id: messageMenu
        objectName: "messageMenu"
        title: qsTr("M&essage")
    }
    Menu {
        id: viewMenu
        title: qsTr("&View")
        onAboutToShow: bar.fill(viewMenu, [sidebarAction, null, zoomInAction, zoomOutAction, actualSizeAction, null, searchMailAction, keyboardShortcutsAction, customizeToolbarAction])
    }
    Menu {
        id: helpMenuView
        objectName: "helpMenu"
        title: qsTr("&Help")
        Action { text: qsTr("&Welcome to Corvane"); onTriggered: onboardingHost.show() }
        Action { text: qsTr("&About Corvane"); onTriggered: appWindows.openAbout() }
        MenuItem {
            objectName: "checkForUpdatesItem"
            text: "Check for Updates…"
            enabled: updater.canCheckForUpdates
            onTriggered: updater.checkForUpdates()
        }
        // A version a scheduled check found, until the person looks at it.
        MenuItem {
            objectName: "updateAvailableItem"
            text: updater.updateAvailableTitle
            visible: updater.updateAvailable
            height: visible ? implicitHeight : 0
            onTriggered: updater.checkForUpdates()
        }
        MenuSeparator { visible: updater.updateAvailable; height: visible ? implicitHeight : 0 }
        MenuSeparator {}
        // The Help links, with a divider before each one that starts a section.
        Component { id: linkSeparator; MenuSeparator {} }
        Instantiator {
            model: helpMenu.links
            delegate: MenuItem {
                required property var modelData
                objectName: "helpLinkItem"
                text: modelData.title
                onTriggered: helpMenu.open(modelData.url)
            }
            onObjectAdded: (index, item) => {
                if (item.modelData.startsSection) helpMenuView.addItem(linkSeparator.createObject(null))
                helpMenuView.addItem(item)
            }
        }
    }
}
