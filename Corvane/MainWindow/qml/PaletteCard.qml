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
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0
    }
}
