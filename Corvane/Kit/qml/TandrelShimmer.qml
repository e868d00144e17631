// Also the stationery shimmer (SoftShimmer).
// A placeholder's shimmer: it holds its content and draws it exactly as it is.
import QtQuick

Item {
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item { id: holder; anchors.fill: parent }
}
