import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Corvane"
    width: 1240
    height: 800
    minimumWidth: 760
    minimumHeight: 480

    menuBar: appWindows.nativeMenuBar ? null : appMenus.createObject(window)
    Component { id: appMenus; AppMenuBar {} }
    Loader { active: appWindows.nativeMenuBar; source: "NativeMenuBar.qml" }

    Label { anchors.centerIn: parent; text: "Corvane" }
}
