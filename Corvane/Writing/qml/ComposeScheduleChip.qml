// One of the send bar's schedule chips (the send time, the reminder): a plain button whose face is
// an accent chip with its symbol and text, or its symbol alone when `full` is false. It measures
// both forms so the bar can choose before it lays them out.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

AbstractButton {
    id: chip
    property string symbol
    property string label
    property bool full: true
    // The object name of the chip's face, which carries the text shown.
    property string faceName
    readonly property real fullWidth: fullMeasure.implicitWidth
    readonly property real compactWidth: compactMeasure.implicitWidth
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    contentItem: PaperChip {
        objectName: chip.faceName
        symbol: chip.symbol
        text: chip.full ? chip.label : ""
        opacity: chip.pressed ? 0.6 : 1
    }
    background: null
    PaperChip { id: fullMeasure; visible: false; symbol: chip.symbol; text: chip.label }
    PaperChip { id: compactMeasure; visible: false; symbol: chip.symbol }
}
