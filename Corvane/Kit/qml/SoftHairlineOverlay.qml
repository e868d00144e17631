// The hairline ring of a rounded shape: a line just inside its edge and one just outside it,
// either left out when its colour is missing. `hairline` is a map from SoftGlass.hairline().
import QtQuick
import Corvane.Kit

Item {
    id: root
    property real radius: 16
    property var hairline: SoftGlass.hairline("material", Theme.dark, SoftGlass.increasedContrast)
    // Lines thinner than a pixel are drawn a pixel wide at the opacity they would cover.
    readonly property real lineWidth: Math.max(1, hairline.width)
    readonly property real coverage: Math.min(1, hairline.width)

    enabled: false
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        visible: root.hairline.hasInner
        radius: root.radius
        color: "transparent"
        border.width: root.lineWidth
        border.color: Qt.rgba(root.hairline.inner.r, root.hairline.inner.g, root.hairline.inner.b,
                              root.hairline.inner.a * root.coverage)
        antialiasing: true
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -root.lineWidth
        visible: root.hairline.hasOuter
        radius: root.radius + root.lineWidth
        color: "transparent"
        border.width: root.lineWidth
        border.color: Qt.rgba(root.hairline.outer.r, root.hairline.outer.g, root.hairline.outer.b,
                              root.hairline.outer.a * root.coverage)
        antialiasing: true
    }
}
