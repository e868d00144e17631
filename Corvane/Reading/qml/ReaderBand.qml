// The band the reader's cards and banners stand on: the full width, a tinted wash (or the deep
// page colour without a tint), a hairline along the bottom, and the content row padded 16 by 8.
// Usage: ReaderBand { tint: Theme.colors.alert; BandGlyph { symbol: "exclamationmark.triangle.fill"; tint: Theme.colors.alert } ... }
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

Rectangle {
    id: band
    property color tint: "transparent"
    readonly property bool tinted: tint.a > 0
    default property alias content: row.data
    property alias spacing: row.spacing
    property int alignment: Qt.AlignVCenter

    implicitHeight: row.implicitHeight + 16
    color: tinted ? Theme.alpha(tint, 0.09) : Theme.colors.deep

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
        spacing: 8
    }
    HairlineEdge { edge: "bottom"; inset: 0 }
}
