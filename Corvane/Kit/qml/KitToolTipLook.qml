// The look of every tooltip: the theme's card, hairline and ink, light and dark. The controls'
// own tooltip keeps its style's pale yellow whatever the application palette says, and one
// tooltip is shared by every item of an engine, so one of these per engine restyles them all.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Item {
    id: look
    readonly property ToolTip tip: ToolTip.toolTip

    // The style's own text stays (its size and wrapping); only its ink follows the theme. Bound
    // once here: a Binding element on the shared palette restores and re-applies it in a loop.
    Component.onCompleted: {
        tip.background = tipBackground
        tip.palette.toolTipText = Qt.binding(() => Theme.colors.ink)
    }

    Rectangle {
        id: tipBackground
        objectName: "kitToolTipBackground"
        color: Theme.colors.card
        border.color: Theme.colors.rule
        border.width: 1
        radius: 5
    }
}
