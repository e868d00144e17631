import QtQml
import QtQuick
import Qt.labs.platform as Platform

// The same menus in the desktop's own menu bar.
Item {
    Component { id: linkSeparator; Platform.MenuSeparator {} }
    Platform.MenuBar {
        Platform.Menu {
            title: qsTr("&File")
            Platform.MenuItem { text: qsTr("&New Message"); shortcut: "Ctrl+N"; onTriggered: appWindows.openCompose({}) }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: qsTr("&Settings…"); shortcut: "Ctrl+,"; onTriggered: appWindows.openSettings() }
            Platform.MenuItem { text: qsTr("Lock Corvane"); shortcut: appLock.lockNowKeys; enabled: appLock.canLockNow; onTriggered: appLock.lockNow() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: qsTr("&Quit Corvane"); shortcut: "Ctrl+Q"; onTriggered: appWindows.quit() }
        }
        Platform.Menu {
            title: qsTr("&Mailbox")
            Platform.MenuItem { text: qsTr("&Get New Mail"); shortcut: "Ctrl+Shift+N"; enabled: mailCommands.canGetNewMail; onTriggered: mailCommands.getNewMail() }
            Platform.MenuItem { text: qsTr("&Refresh"); shortcut: "Ctrl+R"; enabled: mailCommands.canGetNewMail; onTriggered: mailCommands.refresh() }
        }
        Platform.Menu {
            title: qsTr("M&essage")
            Platform.MenuItem { text: qsTr("&Open in New Window"); shortcut: "Ctrl+O"; enabled: mailCommands.canOpenMessageWindow; onTriggered: mailCommands.openMessageWindow() }
        }
        Platform.Menu {
            title: qsTr("&View")
            Platform.MenuItem { text: qsTr("Zoom &In"); shortcut: "Ctrl++"; enabled: mailCommands.canZoomIn; onTriggered: mailCommands.zoomIn() }
            Platform.MenuItem { text: qsTr("Zoom &Out"); shortcut: "Ctrl+-"; enabled: mailCommands.canZoomOut; onTriggered: mailCommands.zoomOut() }
            Platform.MenuItem { text: qsTr("&Actual Size"); shortcut: "Ctrl+0"; onTriggered: mailCommands.actualSize() }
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
