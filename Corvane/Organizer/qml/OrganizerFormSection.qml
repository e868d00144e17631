// One section of an organiser sheet's grouped form: an optional heading over a rounded group of
// rows. Usage: OrganizerFormSection { heading: "Mail that matches"; ConditionSetEditor { ... } }
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: section
    property string heading
    // Above and below the rows; the sides keep 12.
    property real inset: 10
    default property alias rows: group.data
    Layout.fillWidth: true
    spacing: 6

    Label {
        textFormat: Text.PlainText
        visible: section.heading.length > 0
        Layout.leftMargin: 4
        text: section.heading
        font: Theme.font("subheadline")
        color: Theme.colors.inkSoft
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: group.implicitHeight + 2 * section.inset
        radius: 8
        color: Theme.dark ? Theme.colors.card : Theme.colors.deep
        border.color: Theme.flat.hairlineBorder
        ColumnLayout {
            id: group
            x: 12
            y: section.inset
            width: parent.width - 24
            spacing: 8
        }
    }
}
