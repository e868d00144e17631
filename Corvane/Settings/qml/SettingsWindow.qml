import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    objectName: "settingsWindow"
    title: "Settings"
    width: 520; height: 360

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        Switch {
            objectName: "panelSwitch"
            text: "Show Corvane in the panel"
            checked: corvaneApp.menuBarShown
            onToggled: corvaneApp.menuBarShown = checked
        }
        Item { Layout.fillHeight: true }
    }
}
