import QtQuick
import QtQuick.Controls

// The app's menus inside the window, for desktops without a global menu bar.
MenuBar {
    Menu {
        title: qsTr("&File")
        Action { text: qsTr("&New Message"); shortcut: "Ctrl+N"; onTriggered: appWindows.openCompose({}) }
        MenuSeparator {}
        Action { text: qsTr("&Settings…"); shortcut: "Ctrl+,"; onTriggered: appWindows.openSettings() }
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
        title: qsTr("&Help")
        Action { text: qsTr("&Welcome to Corvane"); onTriggered: onboardingHost.show() }
        Action { text: qsTr("&About Corvane"); onTriggered: appWindows.openAbout() }
    }
}
