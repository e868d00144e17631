import QtQuick
import QtQuick.Layouts
import Corvane.Kit

// The card a palette sits on: rounded, on the card colour, with a fine rule at its edge and a
// soft shadow under it.
Rectangle {
    id: card
    default property alias content: column.data
    radius: 10
    color: Theme.colors.card
    border.color: Theme.colors.rule
    border.width: 0.75
    implicitHeight: column.implicitHeight
    height: implicitHeight
    Accessible.role: Accessible.Dialog

    KitShadow { anchors.fill: parent; z: -1 }
    // The card's inside, clear of its rounded corners and its edge, as one opaque square of the
    // card's colour: the rounded card alone lets what lies under it show through to a software
    // renderer, which then paints its shadow again under every row that changes.
    Rectangle {
        x: 1
        y: card.radius
        width: card.width - 2
        height: card.height - 2 * card.radius
        visible: card.color.a >= 1 && height > 0
        color: card.color
        Accessible.ignored: true
    }
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0
    }
}
