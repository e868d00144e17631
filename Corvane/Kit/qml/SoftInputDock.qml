// A composer-style dock: the entry field on top, a row of controls below (leading controls, a
// flexible gap, trailing controls), on a floating glass panel (`panel`) or an inset well
// (`inset`).
import QtQuick
import Corvane.Kit

Item {
    id: dock
    property string surface: "panel"
    property real radius: 22
    property alias field: fieldHolder.data
    property alias leading: leadingRow.data
    property alias trailing: trailingRow.data
    readonly property var well: SoftGlass.dockWell(Theme.dark)

    implicitWidth: Math.max(fieldHolder.childrenRect.width, leadingRow.implicitWidth + 8 + trailingRow.implicitWidth) + 32
    implicitHeight: 16 + fieldHolder.childrenRect.height + 12 + 28 + 16

    SoftGlassPanel {
        anchors.fill: parent
        visible: dock.surface === "panel"
        radius: dock.radius
        elevation: "panel"
    }
    Item {
        anchors.fill: parent
        visible: dock.surface === "inset"
        SoftShadowOnly {
            anchors.fill: parent
            radius: dock.radius
            cutOut: true
            shadow: ({ visible: true, contact: dock.well.shadow, ambient: { opacity: 0, radius: 0, y: 0 } })
        }
        Rectangle {
            objectName: "dockWell"
            anchors.fill: parent
            radius: dock.radius
            antialiasing: true
            color: dock.well.fill
        }
        SoftHairlineOverlay {
            anchors.fill: parent
            radius: dock.radius
            hairline: dock.well.hairline
        }
    }

    Item {
        id: fieldHolder
        x: 16 + 6
        y: 16
        width: dock.width - 32 - 12
        height: childrenRect.height
    }
    Item {
        x: 16
        y: fieldHolder.y + fieldHolder.height + 12
        width: dock.width - 32
        height: 28
        Row {
            id: leadingRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
        }
        Row {
            id: trailingRow
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            spacing: 4
        }
    }
}
