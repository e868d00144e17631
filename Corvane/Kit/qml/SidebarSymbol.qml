// A kit symbol that keeps its size inside layouts (which size items by their implicit size).
import QtQuick
import Corvane.Kit

Item {
    id: holder
    property string symbol
    property color color: Theme.colors.ink
    property int size: 16
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true
    KitSymbol {
        anchors.centerIn: parent
        size: holder.size
        symbol: holder.symbol
        color: holder.color
    }
}
