import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ApplicationWindow {
    objectName: "settingsWindow"
    title: "Settings"
    width: 520; height: 400

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16
        Switch {
            objectName: "panelSwitch"
            text: "Show Corvane in the panel"
            checked: corvaneApp.menuBarShown
            onToggled: corvaneApp.menuBarShown = checked
        }
        UpdatesSection { Layout.fillWidth: true }
        Item { Layout.fillHeight: true }
    }
}
