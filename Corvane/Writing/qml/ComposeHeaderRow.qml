// One row of the compose window's header: the label, its content, and the warning triangle while
// the row's recipients have problems; a hairline along the bottom, inset from the leading side.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Item {
    id: row
    property string label
    property string problems   // the problem sentences, one a line; empty: none
    default property alias content: slot.data

    Layout.fillWidth: true
    implicitHeight: Math.max(36, layout.implicitHeight + 16)

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8
        Text {
            textFormat: Text.PlainText
            text: row.label
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.colors.inkFaint
            Layout.preferredWidth: 44
            Accessible.ignored: true
        }
        RowLayout {
            id: slot
            spacing: 8
            Layout.fillWidth: true
        }
        KitSymbol {
            objectName: "recipientProblem"
            // The help text, also for tests reading what the pointer would show.
            readonly property string help: row.problems
            visible: row.problems.length > 0
            symbol: "exclamationmark.triangle.fill"
            size: 11
            color: Theme.colors.alert
            Layout.preferredWidth: 11
            Layout.preferredHeight: 11
            ToolTip.visible: problemHover.hovered
            ToolTip.text: row.problems
            Accessible.name: row.label + ": " + row.problems.split("\n")[0]
            HoverHandler { id: problemHover }
        }
    }
    HairlineEdge { edge: "bottom"; inset: 20 }
}
