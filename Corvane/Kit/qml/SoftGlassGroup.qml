// Groups neighbouring glass panels so a system glass could blend them; without one it holds its
// content unchanged.
import QtQuick

Item {
    property real spacing: -1
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item { id: holder; anchors.fill: parent }
}
