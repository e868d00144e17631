// One row of the settings sidebar: a pane, or a search result with its pane below its title. A
// radio button to a screen reader, which says it chosen or not: as a list's row it was said by its
// title alone, never which pane shows (a control's role comes from its type).
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import Corvane.Kit

T.RadioButton {
    id: row
    property string title
    property string detail
    property string symbol
    property string tooltip
    property bool selected
    hoverEnabled: true
    // The check carries the state; a click only asks, and the model keeps one row chosen.
    checkable: false
    autoExclusive: false
    checked: selected
    height: detail.length > 0 ? 42 : 30
    // A Tab stop that Space or Return opens; a click leaves the keys where they are.
    focusPolicy: Qt.TabFocus
    leftPadding: 14
    rightPadding: 10
    Accessible.name: detail.length > 0 ? title + ", " + detail : title
    ToolTip.text: tooltip
    ToolTip.visible: tooltip.length > 0 && hovered
    ToolTip.delay: 600

    background: Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: 6
        color: row.selected ? Theme.colors.accentWash : (row.hovered ? Theme.flat.controlFillHovered : "transparent")
    }
    contentItem: RowLayout {
        spacing: 8
        KitSymbol {
            symbol: row.symbol
            size: 16
            color: row.selected ? Theme.colors.accent : Theme.colors.inkSoft
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                text: row.title
                font: Theme.font("body")
                color: Theme.colors.ink
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Text {
                textFormat: Text.PlainText
                visible: row.detail.length > 0
                text: row.detail
                font: Theme.font("caption")
                color: Theme.colors.inkSoft
                Layout.fillWidth: true
            }
        }
    }
}
