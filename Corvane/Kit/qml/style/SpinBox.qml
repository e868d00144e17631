// Fusion's SpinBox with its range told to a screen reader: Qt's accessibility bridge reads the
// range of a value control from `minimumValue` and `maximumValue`, names a Qt Quick spin box
// lacks, and so told every box's range as 0 to 0. Numbers of the accessibility interface are
// real numbers, so the range is given as such.
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.SpinBox {
    id: control
    readonly property real minimumValue: Math.min(control.from, control.to)
    readonly property real maximumValue: Math.max(control.from, control.to)
}
