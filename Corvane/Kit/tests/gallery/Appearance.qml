import QtQuick
import QtQuick.Window
import Corvane.Kit
import "qrc:/corvane/qml"

Window {
    width: 620
    height: 330
    visible: true
    title: "Appearance"
    color: Theme.tokens.background

    TandrelAppearanceSettings {
        x: 24
        y: 20
        width: parent.width - 48
    }
}
