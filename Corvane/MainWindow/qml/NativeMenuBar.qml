import QtQml
import QtQuick
import Qt.labs.platform as Platform

// The same menus in the desktop's own menu bar.
Item {
    id: menus
    // The toolbar's commands read once per change: each read of the map property makes it anew.
    readonly property var commands: mainToolbar.byID
    Component { id: linkSeparator; Platform.MenuSeparator {} }
    Platform.MenuBar {
        Platform.Menu {
            title: qsTr("&File")
            Platform.MenuItem { text: qsTr("&New Message"); shortcut: "Ctrl+N"; onTriggered: appWindows.openCompose({}) }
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
        Platform.Menu {
            title: qsTr("&Mailbox")
            Platform.MenuItem { text: qsTr("&Get New Mail"); shortcut: "Ctrl+Shift+N"; enabled: mailCommands.canGetNewMail; onTriggered: mailCommands.getNewMail() }
            Platform.MenuItem { text: qsTr("&Refresh"); enabled: mailCommands.canGetNewMail; onTriggered: mailCommands.refresh() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Go to Inbox"; onTriggered: keyboard.performAction("goToInbox") }
            Platform.MenuItem { text: "Go to Snoozed"; onTriggered: keyboard.performAction("goToSnoozed") }
            Platform.MenuItem { text: "Go to Drafts"; onTriggered: keyboard.performAction("goToDrafts") }
            Platform.MenuItem { text: "Go to To Reply"; onTriggered: keyboard.performAction("goToToReply") }
            Platform.MenuItem { text: "Go to Flagged"; onTriggered: keyboard.performAction("goToFlagged") }
        }
        Platform.Menu {
            title: qsTr("M&essage")
            Platform.MenuItem { text: "Command Bar…"; shortcut: "Ctrl+K"; enabled: menus.commands.commands.enabled; onTriggered: mainToolbar.trigger("commands") }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Open in New Window"; shortcut: "Ctrl+O"; enabled: mailCommands.canOpenMessageWindow; onTriggered: mailCommands.openMessageWindow() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Reply"; shortcut: keymapStore.menuKey("reply"); enabled: menus.commands.reply.enabled; onTriggered: mainToolbar.trigger("reply") }
            Platform.MenuItem { text: "Reply All"; shortcut: keymapStore.menuKey("replyAll"); enabled: menus.commands.replyAll.enabled; onTriggered: mainToolbar.trigger("replyAll") }
            Platform.MenuItem { text: "Forward"; shortcut: keymapStore.menuKey("forward"); enabled: menus.commands.forward.enabled; onTriggered: mainToolbar.trigger("forward") }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Archive"; shortcut: keymapStore.menuKey("archive"); enabled: menus.commands.archive.enabled; onTriggered: mainToolbar.trigger("archive") }
            Platform.MenuItem { text: menus.commands.delete.title; shortcut: keymapStore.menuKey("delete"); enabled: menus.commands.delete.enabled; onTriggered: mainToolbar.trigger("delete") }
            Platform.MenuItem { text: "Move to Folder…"; shortcut: keymapStore.menuKey("moveToFolder"); enabled: menus.commands.move.enabled; onTriggered: mainToolbar.trigger("move") }
            Platform.MenuItem { text: menus.commands.label.title; shortcut: ""; enabled: menus.commands.label.enabled; onTriggered: mainToolbar.trigger("label") }
            Platform.MenuItem { text: menus.commands.junk.title; shortcut: keymapStore.menuKey("junk"); enabled: menus.commands.junk.enabled; onTriggered: mainToolbar.trigger("junk") }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Snooze…"; shortcut: ""; enabled: menus.commands.snooze.enabled; onTriggered: mainToolbar.trigger("snooze") }
            Platform.MenuItem { text: "Reply Later"; shortcut: ""; enabled: menus.commands.replyLater.enabled; onTriggered: mainToolbar.trigger("replyLater") }
            Platform.MenuItem { text: "Pin"; shortcut: ""; enabled: menus.commands.pin.enabled; onTriggered: mainToolbar.trigger("pin") }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: menus.commands.star.title; shortcut: keymapStore.menuKey("star"); enabled: menus.commands.star.enabled; onTriggered: mainToolbar.trigger("star") }
            Platform.MenuItem { text: menus.commands.read.title; shortcut: keymapStore.menuKey("toggleRead"); enabled: menus.commands.read.enabled; onTriggered: mainToolbar.trigger("read") }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Next Message"; shortcut: ""; enabled: true; onTriggered: keyboard.performAction("next") }
            Platform.MenuItem { text: "Previous Message"; shortcut: ""; enabled: true; onTriggered: keyboard.performAction("previous") }
        }
        Platform.Menu {
            title: qsTr("&View")
            Platform.MenuItem { text: qsTr("Zoom &In"); shortcut: "Ctrl++"; enabled: mailCommands.canZoomIn; onTriggered: mailCommands.zoomIn() }
            Platform.MenuItem { text: qsTr("Zoom &Out"); shortcut: "Ctrl+-"; enabled: mailCommands.canZoomOut; onTriggered: mailCommands.zoomOut() }
            Platform.MenuItem { text: qsTr("&Actual Size"); shortcut: "Ctrl+0"; onTriggered: mailCommands.actualSize() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Show or Hide Quoted Text"; enabled: readerCommands.canToggleQuoted; onTriggered: readerCommands.toggleQuoted() }
            Platform.MenuItem { text: "Expand All Messages"; enabled: readerCommands.canExpandAll; onTriggered: readerCommands.expandAll() }
            Platform.MenuItem { text: "Collapse All Messages"; enabled: readerCommands.canExpandAll; onTriggered: readerCommands.collapseAll() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: "Search Mail"; shortcut: "Ctrl+Alt+F"; onTriggered: keyboard.focusSearch() }
            Platform.MenuItem { text: "Keyboard Shortcuts"; shortcut: "Ctrl+/"; onTriggered: keyboard.showCheatSheet = true }
            Platform.MenuItem { text: "Customize Toolbar…"; onTriggered: toolbarLayout.customizing = true }
        }
        Platform.Menu {
            id: nativeHelpMenu
            title: qsTr("&Help")
            Platform.MenuItem { text: qsTr("&Welcome to Corvane"); onTriggered: onboardingHost.show() }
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
