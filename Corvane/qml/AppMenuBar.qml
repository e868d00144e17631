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
        title: qsTr("&Help")
        Action { text: qsTr("&Welcome to Corvane"); onTriggered: onboardingHost.show() }
        Action { text: qsTr("&About Corvane"); onTriggered: appWindows.openAbout() }
    }
}
