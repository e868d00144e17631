import QtQuick
import Qt.labs.platform as Platform

// The same menus in the desktop's own menu bar.
Item {
    Platform.MenuBar {
        Platform.Menu {
            title: qsTr("&File")
            Platform.MenuItem { text: qsTr("&New Message"); shortcut: "Ctrl+N"; onTriggered: appWindows.openCompose({}) }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: qsTr("&Settings…"); shortcut: "Ctrl+,"; onTriggered: appWindows.openSettings() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: qsTr("&Quit Corvane"); shortcut: "Ctrl+Q"; onTriggered: appWindows.quit() }
        }
        Platform.Menu {
            title: qsTr("&Help")
            Platform.MenuItem { text: qsTr("&Welcome to Corvane"); onTriggered: onboardingHost.show() }
            Platform.MenuItem { text: qsTr("&About Corvane"); onTriggered: appWindows.openAbout() }
        }
    }
}
