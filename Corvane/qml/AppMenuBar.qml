import QtQuick
import QtQuick.Controls

// The app's menus inside the window, for desktops without a global menu bar.
MenuBar {
    Menu {
        title: qsTr("&File")
        Action { text: qsTr("&New Message"); shortcut: "Ctrl+N"; onTriggered: Windows.openCompose({}) }
        MenuSeparator {}
        Action { text: qsTr("&Settings…"); shortcut: "Ctrl+,"; onTriggered: Windows.openSettings() }
        MenuSeparator {}
        Action { text: qsTr("&Quit Corvane"); shortcut: "Ctrl+Q"; onTriggered: Windows.quit() }
    }
    Menu {
        title: qsTr("&Help")
        Action { text: qsTr("&Welcome to Corvane"); onTriggered: Onboarding.show() }
        Action { text: qsTr("&About Corvane"); onTriggered: Windows.openAbout() }
    }
}
