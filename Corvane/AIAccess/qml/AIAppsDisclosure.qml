// A closed-at-first group header of the AI Apps section: a chevron and a title that open and
// close what follows.
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

Item {
    id: disclosure
    property string title
    property bool open: false
    implicitHeight: row.implicitHeight + 4
    implicitWidth: row.implicitWidth
    Accessible.role: Accessible.Button
    Accessible.name: title

    RowLayout {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        KitSymbol {
            symbol: "chevron.down"; size: 10; color: Theme.colors.inkSoft
            rotation: disclosure.open ? 0 : -90
            Behavior on rotation { NumberAnimation { duration: 120 } }
        }
        Text { textFormat: Text.PlainText; text: disclosure.title; font: Theme.font("body"); color: Theme.colors.ink }
    }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: disclosure.open = !disclosure.open }
}
