import QtQuick
import Qt.labs.platform as Platform

// The same menus in the desktop's own menu bar.
Item {
    Platform.MenuBar {
        Platform.Menu {
            title: qsTr("&File")
            Platform.MenuItem { text: qsTr("&New Message"); shortcut: "Ctrl+N"; onTriggered: Windows.openCompose({}) }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: qsTr("&Settings…"); shortcut: "Ctrl+,"; onTriggered: Windows.openSettings() }
            Platform.MenuSeparator {}
            Platform.MenuItem { text: qsTr("&Quit Corvane"); shortcut: "Ctrl+Q"; onTriggered: Windows.quit() }
        }
        Platform.Menu {
            title: qsTr("&Help")
            Platform.MenuItem { text: qsTr("&Welcome to Corvane"); onTriggered: Onboarding.show() }
            Platform.MenuItem { text: qsTr("&About Corvane"); onTriggered: Windows.openAbout() }
        }
    }
}
