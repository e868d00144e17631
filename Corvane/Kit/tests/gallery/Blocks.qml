import QtQuick
import QtQuick.Window
import Corvane.Kit
import "qrc:/corvane/qml"

Window {
    width: 1260
    height: 880
    visible: true
    title: "Kit blocks"
    color: Theme.colors.page

    KitBlocksCatalogue {}
}
