import QtQuick
import QtQuick.Controls
import Corvane.Kit

// One of a row's small marks, with its tooltip. A file of its own (not an inline component of the
// row's icons), so the icons' compiled form is reused from the disk cache on the next start.
KitSymbol {
    property string tip
    property real textScale: 1
    size: Math.round(10 * textScale)
    anchors.verticalCenter: parent.verticalCenter
    ToolTip.visible: markHover.hovered
    ToolTip.delay: 600
    ToolTip.text: tip
    HoverHandler { id: markHover }
}
