// A menu entry in the theme's colours: a popup doesn't hand the window's palette to its items, so
// each takes ink, accent and the alert red (for a destructive entry) from the theme itself.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

MenuItem {
    property bool destructive: false
    palette.windowText: destructive ? Theme.colors.alert : Theme.colors.ink
    palette.text: destructive ? Theme.colors.alert : Theme.colors.ink
    palette.buttonText: destructive ? Theme.colors.alert : Theme.colors.ink
    palette.highlight: Theme.colors.accent
    palette.highlightedText: "white"
}
