// The glass panel modifier (SoftGlassPanelModifier); with no system glass here the allowance
// (SoftGlassAllowsLiquidGlassKey) never applies.
// A glass panel under its content: without a system glass, the translucent material with its
// drawn shadow (shape cut away) and the material hairline; with reduced transparency, the opaque
// surface colour carrying its shadows, and the solid hairline. The panel sizes itself to its
// content plus the paddings.
import QtQuick
import Corvane.Kit

Item {
    id: panel
    property real radius: 22
    property string elevation: "panel"
    property string material: "regular"
    // A faint wash of this colour over the material; transparent: none.
    property color tint: "transparent"
    property bool interactive: false
    property bool allowsLiquidGlass: true
    property real horizontalPadding: 0
    property real verticalPadding: 0
    default property alias content: holder.data
    readonly property string kind: SoftGlass.surfaceKind(SoftGlass.reduceTransparency, allowsLiquidGlass)
    readonly property var shadow: SoftGlass.shadow(elevation, Theme.dark)

    implicitWidth: holder.implicitWidth + 2 * horizontalPadding
    implicitHeight: holder.implicitHeight + 2 * verticalPadding

    SoftShadowOnly {
        anchors.fill: parent
        radius: panel.radius
        shadow: panel.shadow
        cutOut: panel.kind !== "solid"
    }
    Rectangle {
        objectName: "glassFill"
        anchors.fill: parent
        radius: panel.radius
        antialiasing: true
        color: panel.kind === "solid" ? SoftGlass.palette("surface", Theme.dark) : SoftGlass.material(panel.material, Theme.dark)
        Rectangle {
            anchors.fill: parent
            radius: panel.radius
            visible: panel.kind === "material" && panel.tint.a > 0
            color: Qt.rgba(panel.tint.r, panel.tint.g, panel.tint.b, 0.08)
        }
    }
    Item {
        id: holder
        x: panel.horizontalPadding
        y: panel.verticalPadding
        width: panel.width - 2 * panel.horizontalPadding
        height: panel.height - 2 * panel.verticalPadding
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
    SoftHairlineOverlay {
        anchors.fill: parent
        radius: panel.radius
        hairline: SoftGlass.hairline(panel.kind, Theme.dark, SoftGlass.increasedContrast)
    }
}
