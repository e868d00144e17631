// Soft card surface (SoftCardModifier's look).
// The soft-glass family's opaque card: inner space, a rounded fill (the palette's card colour
// unless given one), the two-layer shadow of its elevation and the solid hairline. It never turns
// translucent.
import QtQuick
import Corvane.Kit

Item {
    id: card
    property real radius: 16
    property real padding: 12
    // Transparent: the palette's card colour.
    property color fill: "transparent"
    property string elevation: "card"
    default property alias content: holder.data

    implicitWidth: holder.implicitWidth + 2 * padding
    implicitHeight: holder.implicitHeight + 2 * padding

    SoftShadowOnly {
        anchors.fill: parent
        radius: card.radius
        shadow: SoftGlass.shadow(card.elevation, Theme.dark)
        cutOut: false
    }
    Rectangle {
        objectName: "cardFill"
        anchors.fill: parent
        radius: card.radius
        antialiasing: true
        color: card.fill.a > 0 ? card.fill : SoftGlass.palette("card", Theme.dark)
    }
    Item {
        id: holder
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        height: card.height - 2 * card.padding
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
    SoftHairlineOverlay {
        anchors.fill: parent
        radius: card.radius
        hairline: SoftGlass.hairline("solid", Theme.dark, SoftGlass.increasedContrast)
    }
}
