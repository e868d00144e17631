import QtQml
import QtQuick
import QtQuick.Controls

// The app's menus inside the window, for desktops without a global menu bar.
MenuBar {
    Menu {
        title: qsTr("&File")
        Action { text: qsTr("&New Message"); shortcut: "Ctrl+N"; onTriggered: appWindows.openCompose({}) }
        MenuSeparator {}
        Action { text: qsTr("&Settings…"); shortcut: "Ctrl+,"; onTriggered: appWindows.openSettings() }
        Action { text: qsTr("Lock Corvane"); shortcut: appLock.lockNowKeys; enabled: appLock.canLockNow; onTriggered: appLock.lockNow() }
        MenuSeparator {}
        Action { text: qsTr("&Quit Corvane"); shortcut: "Ctrl+Q"; onTriggered: appWindows.quit() }
    }
    Menu {
        title: qsTr("&Mailbox")
        Action { text: qsTr("&Get New Mail"); shortcut: "Ctrl+Shift+N"; enabled: mailCommands.canGetNewMail; onTriggered: mailCommands.getNewMail() }
        Action { text: qsTr("&Refresh"); shortcut: "Ctrl+R"; enabled: mailCommands.canGetNewMail; onTriggered: mailCommands.refresh() }
    }
    Menu {
        title: qsTr("M&essage")
        Action { text: qsTr("&Open in New Window"); shortcut: "Ctrl+O"; enabled: mailCommands.canOpenMessageWindow; onTriggered: mailCommands.openMessageWindow() }
    }
    Menu {
        title: qsTr("&View")
        Action { text: qsTr("Zoom &In"); shortcut: "Ctrl++"; enabled: mailCommands.canZoomIn; onTriggered: mailCommands.zoomIn() }
        Action { text: qsTr("Zoom &Out"); shortcut: "Ctrl+-"; enabled: mailCommands.canZoomOut; onTriggered: mailCommands.zoomOut() }
        Action { text: qsTr("&Actual Size"); shortcut: "Ctrl+0"; onTriggered: mailCommands.actualSize() }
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
