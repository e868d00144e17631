// Fusion's MenuBar, its menus' titles this style's MenuBarItem.
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.MenuBar {
    delegate: MenuBarItem {}
}
