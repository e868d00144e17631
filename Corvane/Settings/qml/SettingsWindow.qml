import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ApplicationWindow {
    objectName: "settingsWindow"
    title: "Settings"
    width: 520; height: 400
    color: Theme.tokens.background
    font: Theme.font("body")
    // The controls draw from the window's palette: the theme's tokens, light or dark.
    palette.window: Theme.tokens.background
    palette.windowText: Theme.tokens.text
    palette.text: Theme.tokens.text
    palette.base: Theme.tokens.elevated
    palette.button: Theme.flat.controlFill
    palette.buttonText: Theme.tokens.text
    palette.mid: Theme.flat.border
    palette.dark: Theme.flat.border
    palette.light: Theme.tokens.surface
    palette.highlight: Theme.tokens.accent
    palette.disabled.windowText: Theme.tokens.textTertiary
    palette.disabled.text: Theme.tokens.textTertiary
    palette.disabled.buttonText: Theme.tokens.textTertiary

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
        ShortcutsSettingsView { Layout.fillWidth: true; Layout.fillHeight: true }
    }
}
