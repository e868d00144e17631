import QtQml
import QtQuick
import QtQuick.Controls

// The app's menus inside the window, for desktops without a global menu bar.
MenuBar {
    id: bar
    // The toolbar's commands read once per change: each read of the map property makes it anew.
    readonly property var commands: mainToolbar.byID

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
    Action { id: getNewMailAction; text: qsTr("&Get New Mail"); shortcut: "Ctrl+Shift+N"; enabled: mailCommands.canGetNewMail; onTriggered: mailCommands.getNewMail() }
    Action { id: refreshAction; text: qsTr("&Refresh"); enabled: mailCommands.canGetNewMail; onTriggered: mailCommands.refresh() }
    Action { id: goToInboxAction; text: "Go to Inbox"; onTriggered: keyboard.performAction("goToInbox") }
    Action { id: goToSnoozedAction; text: "Go to Snoozed"; onTriggered: keyboard.performAction("goToSnoozed") }
    Action { id: goToDraftsAction; text: "Go to Drafts"; onTriggered: keyboard.performAction("goToDrafts") }
    Action { id: goToToReplyAction; text: "Go to To Reply"; onTriggered: keyboard.performAction("goToToReply") }
    Action { id: goToFlaggedAction; text: "Go to Flagged"; onTriggered: keyboard.performAction("goToFlagged") }
    Action { id: commandBarAction; text: "Command Bar…"; shortcut: "Ctrl+K"; enabled: bar.commands.commands.enabled; onTriggered: mainToolbar.trigger("commands") }
    Action { id: openInNewWindowAction; text: "Open in New Window"; shortcut: "Ctrl+O"; enabled: mailCommands.canOpenMessageWindow; onTriggered: mailCommands.openMessageWindow() }
    Action { id: replyAction; text: "Reply"; shortcut: keymapStore.menuKey("reply"); enabled: bar.commands.reply.enabled; onTriggered: mainToolbar.trigger("reply") }
    Action { id: replyAllAction; text: "Reply All"; shortcut: keymapStore.menuKey("replyAll"); enabled: bar.commands.replyAll.enabled; onTriggered: mainToolbar.trigger("replyAll") }
    Action { id: forwardAction; text: "Forward"; shortcut: keymapStore.menuKey("forward"); enabled: bar.commands.forward.enabled; onTriggered: mainToolbar.trigger("forward") }
    Action { id: archiveAction; text: "Archive"; shortcut: keymapStore.menuKey("archive"); enabled: bar.commands.archive.enabled; onTriggered: mainToolbar.trigger("archive") }
    Action { id: deleteAction; text: bar.commands.delete.title; shortcut: keymapStore.menuKey("delete"); enabled: bar.commands.delete.enabled; onTriggered: mainToolbar.trigger("delete") }
    Action { id: moveToFolderAction; text: "Move to Folder…"; shortcut: keymapStore.menuKey("moveToFolder"); enabled: bar.commands.move.enabled; onTriggered: mainToolbar.trigger("move") }
    Action { id: labelAction; text: bar.commands.label.title; shortcut: ""; enabled: bar.commands.label.enabled; onTriggered: mainToolbar.trigger("label") }
    Action { id: junkAction; text: bar.commands.junk.title; shortcut: keymapStore.menuKey("junk"); enabled: bar.commands.junk.enabled; onTriggered: mainToolbar.trigger("junk") }
    Action { id: snoozeAction; text: "Snooze…"; shortcut: ""; enabled: bar.commands.snooze.enabled; onTriggered: mainToolbar.trigger("snooze") }
    Action { id: replyLaterAction; text: "Reply Later"; shortcut: ""; enabled: bar.commands.replyLater.enabled; onTriggered: mainToolbar.trigger("replyLater") }
    Action { id: pinAction; text: "Pin"; shortcut: ""; enabled: bar.commands.pin.enabled; onTriggered: mainToolbar.trigger("pin") }
    Action { id: starAction; text: bar.commands.star.title; shortcut: keymapStore.menuKey("star"); enabled: bar.commands.star.enabled; onTriggered: mainToolbar.trigger("star") }
    Action { id: readAction; text: bar.commands.read.title; shortcut: keymapStore.menuKey("toggleRead"); enabled: bar.commands.read.enabled; onTriggered: mainToolbar.trigger("read") }
    Action { id: nextMessageAction; text: "Next Message"; shortcut: ""; enabled: true; onTriggered: keyboard.performAction("next") }
    Action { id: previousMessageAction; text: "Previous Message"; shortcut: ""; enabled: true; onTriggered: keyboard.performAction("previous") }
    Action { id: zoomInAction; text: qsTr("Zoom &In"); shortcut: "Ctrl++"; enabled: mailCommands.canZoomIn; onTriggered: mailCommands.zoomIn() }
    Action { id: zoomOutAction; text: qsTr("Zoom &Out"); shortcut: "Ctrl+-"; enabled: mailCommands.canZoomOut; onTriggered: mailCommands.zoomOut() }
    Action { id: actualSizeAction; text: qsTr("&Actual Size"); shortcut: "Ctrl+0"; onTriggered: mailCommands.actualSize() }
    Action { id: showOrHideQuotedTextAction; text: "Show or Hide Quoted Text"; enabled: readerCommands.canToggleQuoted; onTriggered: readerCommands.toggleQuoted() }
    Action { id: expandAllMessagesAction; text: "Expand All Messages"; enabled: readerCommands.canExpandAll; onTriggered: readerCommands.expandAll() }
    Action { id: collapseAllMessagesAction; text: "Collapse All Messages"; enabled: readerCommands.canExpandAll; onTriggered: readerCommands.collapseAll() }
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

    Menu {
        id: fileMenu
        title: qsTr("&File")
        onAboutToShow: bar.fill(fileMenu, [newMessageAction, openMessageInNewWindowAction, null, printAction, exportAsPDFAction, null, settingsAction, lockCorvaneAction, null, quitCorvaneAction])
    }
    Menu {
        id: mailboxMenu
        title: qsTr("&Mailbox")
        onAboutToShow: bar.fill(mailboxMenu, [getNewMailAction, refreshAction, null, goToInboxAction, goToSnoozedAction, goToDraftsAction, goToToReplyAction, goToFlaggedAction])
    }
    Menu {
        id: messageMenu
        title: qsTr("M&essage")
        onAboutToShow: bar.fill(messageMenu, [commandBarAction, null, openInNewWindowAction, null, replyAction, replyAllAction, forwardAction, null, archiveAction, deleteAction, moveToFolderAction, labelAction, junkAction, null, snoozeAction, replyLaterAction, pinAction, null, starAction, readAction, null, nextMessageAction, previousMessageAction])
    }
    Menu {
        id: viewMenu
        title: qsTr("&View")
        onAboutToShow: bar.fill(viewMenu, [zoomInAction, zoomOutAction, actualSizeAction, null, showOrHideQuotedTextAction, expandAllMessagesAction, collapseAllMessagesAction, null, searchMailAction, keyboardShortcutsAction, customizeToolbarAction])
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
