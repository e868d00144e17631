// The leading symbol of a reader band, 13 points in a 16-point column; the band's text says what
// it means, so assistive tools skip it.
// Usage: BandGlyph { symbol: <a catalogue name>; tint: Theme.colors.inkSoft }
import QtQuick
import QtQuick.Layouts
import Corvane.Kit

Item {
    property string symbol
    property color tint: Theme.colors.inkSoft
    Layout.preferredWidth: 16
    Layout.preferredHeight: 16
    Layout.alignment: Qt.AlignTop
    Accessible.ignored: true
    KitSymbol { anchors.centerIn: parent; symbol: parent.symbol; color: parent.tint; size: 13 }
}
