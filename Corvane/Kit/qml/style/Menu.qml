// Fusion's Menu, its entries (a submenu's title among them) this style's MenuItem.
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.Menu {
    delegate: MenuItem {}
}
