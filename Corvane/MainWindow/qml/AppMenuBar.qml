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
    // to the item that had them. A click closes only the menu of the title the bar has lit: the
    // arrows that go on to a title's menu open it before they trigger the title.
    delegate: MenuBarItem {
        id: title
        property bool closedByClick: false
        onTriggered: closedByClick = !!menu && menu.visible && highlighted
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
    Action { id: newMessageAction; text: qsTr("&New Message"); shortcut: "Ctrl+N"; enabled: mailCommands.canNewMessage; onTriggered: appWindows.openCompose({}) }
    Action { id: openMessageInNewWindowAction; text: "Open Message in New Window"; enabled: readerCommands.canOpenMessageWindow; onTriggered: readerCommands.openMessageWindow() }
    Action { id: printAction; text: "Print…"; shortcut: "Ctrl+P"; enabled: readerCommands.canPrint; onTriggered: readerCommands.print() }
    Action { id: exportAsPDFAction; text: "Export as PDF…"; shortcut: "Ctrl+Shift+E"; enabled: readerCommands.canPrint; onTriggered: readerCommands.exportPdf() }
    Action { id: settingsAction; text: qsTr("&Settings…"); shortcut: "Ctrl+,"; onTriggered: appWindows.openSettings() }
    Action { id: lockCorvaneAction; text: qsTr("Lock Corvane"); shortcut: appLock.lockNowKeys; enabled: appLock.canLockNow; onTriggered: appLock.lockNow() }
    // Its key is the app's own, in every window (QuitKey): the entry shows it.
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
            if (entry === bar.profileMenu) menu.addMenu(entry)
            else if (entry) menu.addAction(entry)
            else menu.addItem(separator.createObject(bar))
        }
        placeEntries(menu)
    }
    // Entries added to an opening menu are placed at once, not in the next frame's layout, so
    // the menu shows and reports them where they are from its first frame.
    function placeEntries(menu) {
        if (menu.contentItem && menu.contentItem.forceLayout) menu.contentItem.forceLayout()
    }
    Component { id: separator; MenuSeparator {} }

    // The Mailbox and Message menus and the View menu's Profile submenu are drawn from the app's
    // one list of their commands (mailCommands); each command's action is the bar's, so its key
    // works before the menu opens. A row names the submenu it sits in and its place there.
    Component {
        id: commandAction
        Action {
            property var row
            text: row.title
            shortcut: row.shortcut
            enabled: row.enabled
            checkable: row.checkable
            checked: row.checked
            onTriggered: {
                row.items.trigger(row.itemId)
                // A check item shows the list's state, not the click's toggle.
                if (checkable) checked = Qt.binding(() => row.checked)
            }
        }
    }
    Component { id: commandItem; BarMenuItem {} }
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
    Component {
        id: commandSubmenu
        BarMenu {
            property var row
            objectName: "menuSubmenu"
            barHeight: bar.height
            title: row.title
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
            readonly property string menu: model.menu
            readonly property int position: model.position
            property var action: null
            property var entry: null
            property var target: null
        }
    }
    // A command list's rows (an Instantiator's objects): each item's action is made with the bar,
    // its entry when its menu first opens, since the window's first frame shows only the menus'
    // titles. `rows.submenus` holds the list's submenus by their identifiers, for the rows inside
    // them. Entries made here belong to the bar, so they go with the window; left to the script
    // engine, they would outlive it and be swept at its end while still in a menu's list.
    function addRow(top, rows, items, row) {
        row.items = items
        if (row.kind === "item") row.action = commandAction.createObject(bar, {row: row})
        if (!rows.placed) return
        placeRow(top, rows.submenus, row)
        if (row.target) placeEntries(row.target)
    }
    function placeRow(top, submenus, row) {
        const target = row.menu.length === 0 ? top : submenus[row.menu]
        if (!target) return
        row.target = target
        if (row.kind === "submenu") {
            row.entry = commandSubmenu.createObject(bar, {row: row})
            submenus[row.itemId] = row.entry
            target.insertMenu(row.position, row.entry)
        } else {
            if (row.kind === "separator") {
                row.entry = separator.createObject(bar)
            } else if (row.kind === "section") {
                row.entry = sectionItem.createObject(bar, {row: row})
            } else {
                row.entry = commandItem.createObject(bar, {action: row.action})
            }
            target.insertItem(row.position, row.entry)
        }
    }
    // As `top` first opens: the entries of the rows so far, in the list's order (each row's place
    // counts the rows before it in its menu); the rows that come later are placed as they come.
    function placeRows(top, rows) {
        if (rows.placed) return
        rows.placed = true
        for (let i = 0; i < rows.count; ++i) placeRow(top, rows.submenus, rows.objectAt(i))
        placeEntries(top)
        for (const id in rows.submenus) placeEntries(rows.submenus[id])
    }
    function removeRow(row) {
        // A submenu takes its entries with it.
        if (row.target && row.entry) {
            if (row.kind === "submenu") row.target.removeMenu(row.entry)
            else row.target.removeItem(row.entry)
        }
        if (row.action) row.action.destroy()
    }
    Instantiator {
        id: mailboxRows
        property var submenus: ({})
        property bool placed: false
        model: mailCommands.mailboxItems
        delegate: commandRow
        onObjectAdded: (index, row) => bar.addRow(mailboxMenu, mailboxRows, model, row)
        onObjectRemoved: (index, row) => bar.removeRow(row)
    }
    Instantiator {
        id: messageRows
        property var submenus: ({})
        property bool placed: false
        model: mailCommands.messageItems
        delegate: commandRow
        onObjectAdded: (index, row) => bar.addRow(messageMenu, messageRows, model, row)
        onObjectRemoved: (index, row) => bar.removeRow(row)
    }
    // View › Profile: its actions are made with the bar, so Alt+0 to Alt+9 work before the View
    // menu first opens.
    property BarMenu profileMenu: BarMenu {
        objectName: "profileMenu"
        title: "Profile"
        barHeight: bar.height
        onAboutToShow: bar.placeRows(bar.profileMenu, profileRows)
    }
    Instantiator {
        id: profileRows
        property var submenus: ({})
        property bool placed: false
        model: mailCommands.profileItems
        delegate: commandRow
        onObjectAdded: (index, row) => bar.addRow(bar.profileMenu, profileRows, model, row)
        onObjectRemoved: (index, row) => bar.removeRow(row)
    }
    // Edit › Undo: a focused text field's own typing goes first, then the last mail action. The
    // field is the one that had the keys before a menu took them, so the menu's Undo reaches it too.
    property var undoField: null
    Connections {
        target: bar.Window.window
        function onActiveFocusItemChanged() {
            const focused = bar.Window.activeFocusItem
            for (let up = focused; up; up = up.parent)
                if (up === bar.Overlay.overlay || up === bar) return
            bar.undoField = focused && focused.canUndo !== undefined && !focused.readOnly ? focused : null
        }
    }
    Action {
        id: undoAction
        readonly property bool fieldCanUndo: !!bar.undoField && bar.undoField.canUndo
        text: mailCommands.undoTitle(fieldCanUndo)
        shortcut: "Ctrl+Z"
        enabled: fieldCanUndo || mailCommands.canUndo
        onTriggered: fieldCanUndo ? bar.undoField.undo() : mailCommands.undo()
    }

    BarMenu {
        id: fileMenu
        barHeight: bar.height
        title: qsTr("&File")
        onAboutToShow: bar.fill(fileMenu, [newMessageAction, openMessageInNewWindowAction, null, printAction, exportAsPDFAction, null, settingsAction, lockCorvaneAction, null, quitCorvaneAction])
    }
    BarMenu {
        id: editMenu
        objectName: "editMenu"
        barHeight: bar.height
        title: qsTr("E&dit")
        onAboutToShow: bar.fill(editMenu, [undoAction])
    }
    BarMenu {
        id: mailboxMenu
        objectName: "mailboxMenu"
        barHeight: bar.height
        title: qsTr("&Mailbox")
        onAboutToShow: bar.placeRows(mailboxMenu, mailboxRows)
    }
    BarMenu {
        id: messageMenu
        objectName: "messageMenu"
        barHeight: bar.height
        title: qsTr("M&essage")
        onAboutToShow: bar.placeRows(messageMenu, messageRows)
    }
    BarMenu {
        id: viewMenu
        barHeight: bar.height
        title: qsTr("&View")
        onAboutToShow: bar.fill(viewMenu, [sidebarAction, bar.profileMenu, null, zoomInAction, zoomOutAction, actualSizeAction, null, searchMailAction, customizeToolbarAction])
    }
    // The Help menu's entries, made as it first opens; the update command's state and the links
    // are the updater's and the help links' own, bound from then on.
    Action { id: welcomeAction; text: qsTr("&Welcome to Corvane"); onTriggered: onboardingHost.show() }
    Action { id: aboutAction; text: qsTr("&About Corvane"); onTriggered: appWindows.openAbout() }
    Component {
        id: checkForUpdatesItem
        MenuItem {
            objectName: "checkForUpdatesItem"
            text: "Check for Updates…"
            enabled: updater.canCheckForUpdates
            onTriggered: updater.checkForUpdates()
        }
    }
    // A version a scheduled check found, until the person looks at it.
    Component {
        id: updateAvailableItem
        MenuItem {
            objectName: "updateAvailableItem"
            text: updater.updateAvailableTitle
            visible: updater.updateAvailable
            height: visible ? implicitHeight : 0
            onTriggered: updater.checkForUpdates()
        }
    }
    Component { id: updateSeparator; MenuSeparator { visible: updater.updateAvailable; height: visible ? implicitHeight : 0 } }
    BarMenu {
        id: helpMenuView
        barHeight: bar.height
        objectName: "helpMenu"
        title: qsTr("&Help")
        onAboutToShow: {
            if (count > 0) return
            addAction(welcomeAction)
            addAction(keyboardShortcutsAction)
            addAction(aboutAction)
            addItem(checkForUpdatesItem.createObject(bar))
            addItem(updateAvailableItem.createObject(bar))
            addItem(updateSeparator.createObject(bar))
            addItem(separator.createObject(bar))
            helpLinks.active = true
            bar.placeEntries(helpMenuView)
        }
        // The Help links, with a divider before each one that starts a section.
        Instantiator {
            id: helpLinks
            active: false
            model: helpMenu.links
            delegate: MenuItem {
                required property var modelData
                objectName: "helpLinkItem"
                text: modelData.title
                onTriggered: helpMenu.open(modelData.url)
            }
            onObjectAdded: (index, item) => {
                if (item.modelData.startsSection) helpMenuView.addItem(separator.createObject(bar))
                helpMenuView.addItem(item)
            }
        }
    }
}
