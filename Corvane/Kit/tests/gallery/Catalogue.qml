import QtQuick
import "qrc:/corvane/qml"

SoftGlassCatalogWindow {}
