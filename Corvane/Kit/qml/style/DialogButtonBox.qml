// Fusion's DialogButtonBox, its standard buttons this style's Button.
import QtQuick
import QtQuick.Controls.Fusion as Fusion

Fusion.DialogButtonBox {
    delegate: Button {}
}
