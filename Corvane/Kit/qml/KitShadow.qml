// The flat style's two-layer drop shadow under a rounded face: a wide ambient one (blur 32, down
// 12) and a tight contact shadow (blur 2, down 1). Qt 6.4 has no blur effect: each layer is a
// KitShadowLayer.
import QtQuick
import Corvane.Kit

Item {
    id: shadow
    property real radius: 9
    property bool active: true

    KitShadowLayer { radius: shadow.radius; blur: 32; offsetY: 12; strength: shadow.active ? Theme.flat.ambientShadow.a : 0 }
    KitShadowLayer { radius: shadow.radius; blur: 2; offsetY: 1; strength: shadow.active ? Theme.flat.contactShadow.a : 0 }
}
