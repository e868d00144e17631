import QtQml
import QtQuick
import QtQuick.Controls

// The app's menus inside the window, for desktops without a global menu bar.
MenuBar {
    Menu {
        title: qsTr("&File")
        Action { text: qsTr("&New Message"); shortcut: "Ctrl+N"; onTriggered: appWindows.openCompose({}) }
        MenuSeparator {}
        Action { text: "Print…"; shortcut: "Ctrl+P"; enabled: readerCommands.canPrint; onTriggered: readerCommands.print() }
        Action { text: "Export as PDF…"; shortcut: "Ctrl+Shift+E"; enabled: readerCommands.canPrint; onTriggered: readerCommands.exportPdf() }
        MenuSeparator {}
        Action { text: qsTr("&Settings…"); shortcut: "Ctrl+,"; onTriggered: appWindows.openSettings() }
        Action { text: qsTr("Lock Corvane"); shortcut: appLock.lockNowKeys; enabled: appLock.canLockNow; onTriggered: appLock.lockNow() }
        MenuSeparator {}
        Action { text: qsTr("&Quit Corvane"); shortcut: "Ctrl+Q"; onTriggered: appWindows.quit() }
    }
    Menu {
        title: qsTr("&Mailbox")
        Action { text: qsTr("&Get New Mail"); shortcut: "Ctrl+Shift+N"; enabled: mailCommands.canGetNewMail; onTriggered: mailCommands.getNewMail() }
        Action { text: qsTr("&Refresh"); enabled: mailCommands.canGetNewMail; onTriggered: mailCommands.refresh() }
        MenuSeparator {}
        Action { text: "Go to Inbox"; onTriggered: keyboard.performAction("goToInbox") }
        Action { text: "Go to Snoozed"; onTriggered: keyboard.performAction("goToSnoozed") }
        Action { text: "Go to Drafts"; onTriggered: keyboard.performAction("goToDrafts") }
        Action { text: "Go to To Reply"; onTriggered: keyboard.performAction("goToToReply") }
        Action { text: "Go to Flagged"; onTriggered: keyboard.performAction("goToFlagged") }
    }
    Menu {
        title: qsTr("M&essage")
        Action { text: "Command Bar…"; shortcut: "Ctrl+K"; enabled: mainToolbar.byID.commands.enabled; onTriggered: mainToolbar.trigger("commands") }
        MenuSeparator {}
        Action { text: "Open in New Window"; shortcut: "Ctrl+O"; enabled: mailCommands.canOpenMessageWindow; onTriggered: mailCommands.openMessageWindow() }
        MenuSeparator {}
        Action { text: "Reply"; shortcut: keymapStore.menuKey("reply"); enabled: mainToolbar.byID.reply.enabled; onTriggered: mainToolbar.trigger("reply") }
        Action { text: "Reply All"; shortcut: keymapStore.menuKey("replyAll"); enabled: mainToolbar.byID.replyAll.enabled; onTriggered: mainToolbar.trigger("replyAll") }
        Action { text: "Forward"; shortcut: keymapStore.menuKey("forward"); enabled: mainToolbar.byID.forward.enabled; onTriggered: mainToolbar.trigger("forward") }
        MenuSeparator {}
        Action { text: "Archive"; shortcut: keymapStore.menuKey("archive"); enabled: mainToolbar.byID.archive.enabled; onTriggered: mainToolbar.trigger("archive") }
        Action { text: mainToolbar.byID.delete.title; shortcut: keymapStore.menuKey("delete"); enabled: mainToolbar.byID.delete.enabled; onTriggered: mainToolbar.trigger("delete") }
        Action { text: "Move to Folder…"; shortcut: keymapStore.menuKey("moveToFolder"); enabled: mainToolbar.byID.move.enabled; onTriggered: mainToolbar.trigger("move") }
        Action { text: mainToolbar.byID.label.title; shortcut: ""; enabled: mainToolbar.byID.label.enabled; onTriggered: mainToolbar.trigger("label") }
        Action { text: mainToolbar.byID.junk.title; shortcut: keymapStore.menuKey("junk"); enabled: mainToolbar.byID.junk.enabled; onTriggered: mainToolbar.trigger("junk") }
        MenuSeparator {}
        Action { text: "Snooze…"; shortcut: ""; enabled: mainToolbar.byID.snooze.enabled; onTriggered: mainToolbar.trigger("snooze") }
        Action { text: "Reply Later"; shortcut: ""; enabled: mainToolbar.byID.replyLater.enabled; onTriggered: mainToolbar.trigger("replyLater") }
        Action { text: "Pin"; shortcut: ""; enabled: mainToolbar.byID.pin.enabled; onTriggered: mainToolbar.trigger("pin") }
        MenuSeparator {}
        Action { text: mainToolbar.byID.star.title; shortcut: keymapStore.menuKey("star"); enabled: mainToolbar.byID.star.enabled; onTriggered: mainToolbar.trigger("star") }
        Action { text: mainToolbar.byID.read.title; shortcut: keymapStore.menuKey("toggleRead"); enabled: mainToolbar.byID.read.enabled; onTriggered: mainToolbar.trigger("read") }
        MenuSeparator {}
        Action { text: "Next Message"; shortcut: ""; enabled: true; onTriggered: keyboard.performAction("next") }
        Action { text: "Previous Message"; shortcut: ""; enabled: true; onTriggered: keyboard.performAction("previous") }
    }
    Menu {
        title: qsTr("&View")
        Action { text: qsTr("Zoom &In"); shortcut: "Ctrl++"; enabled: mailCommands.canZoomIn; onTriggered: mailCommands.zoomIn() }
        Action { text: qsTr("Zoom &Out"); shortcut: "Ctrl+-"; enabled: mailCommands.canZoomOut; onTriggered: mailCommands.zoomOut() }
        Action { text: qsTr("&Actual Size"); shortcut: "Ctrl+0"; onTriggered: mailCommands.actualSize() }
        MenuSeparator {}
        Action { text: "Show or Hide Quoted Text"; enabled: readerCommands.canToggleQuoted; onTriggered: readerCommands.toggleQuoted() }
        Action { text: "Expand All Messages"; enabled: readerCommands.canExpandAll; onTriggered: readerCommands.expandAll() }
        Action { text: "Collapse All Messages"; enabled: readerCommands.canExpandAll; onTriggered: readerCommands.collapseAll() }
        MenuSeparator {}
        Action { text: "Search Mail"; shortcut: "Ctrl+Alt+F"; onTriggered: keyboard.focusSearch() }
        Action { text: "Keyboard Shortcuts"; shortcut: "Ctrl+/"; onTriggered: keyboard.showCheatSheet = true }
        Action { text: "Customize Toolbar…"; onTriggered: toolbarLayout.customizing = true }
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
