// A borderless menu button of the send bar (Templates, Rewrite): its symbol and title in ink-soft,
// or the symbol alone when `full` is false. It measures both forms so the bar can choose before it
// lays them out.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

AbstractButton {
    id: control
    property string symbol
    property string title
    property string tooltip
    property bool full: true
    readonly property real compactWidth: 24
    readonly property real fullWidth: Math.ceil(titleMetrics.advanceWidth) + 13 + 4 + 16
    implicitWidth: full ? fullWidth : compactWidth
    implicitHeight: 24
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    opacity: Blocks.quietOpacity(enabled)
    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.delay: 600
    ToolTip.text: tooltip
    Accessible.role: Accessible.ButtonMenu

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 4
            KitSymbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: control.symbol
                size: 13
                color: Theme.colors.inkSoft
            }
            Text {
                textFormat: Text.PlainText
                id: titleText
                objectName: control.objectName + "Title"
                anchors.verticalCenter: parent.verticalCenter
                visible: control.full
                text: control.title
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.colors.inkSoft
            }
        }
    }
    background: Rectangle {
        radius: 6
        color: Theme.colors.ink
        opacity: Blocks.quietFillOpacity(control.pressed, control.hovered && control.enabled)
    }
    TextMetrics {
        id: titleMetrics
        font: titleText.font
        text: control.title
    }
}
