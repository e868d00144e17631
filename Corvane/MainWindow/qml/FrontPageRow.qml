// One row of the front page's waiting list: a tinted symbol, the title ("(no subject)" comes from
// the model) and a detail line. With an action the row highlights under the pointer and opens
// its message; without one it is inert.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Item {
    id: row
    property string symbol
    property color tint
    property string title
    property string detail
    property bool acts: false
    signal activated()

    implicitHeight: content.implicitHeight + 16
    Accessible.role: acts ? Accessible.Button : Accessible.StaticText
    Accessible.name: title + ", " + detail
    Accessible.description: acts ? "Opens the message" : ""
    Accessible.onPressAction: if (row.acts) row.activated()
    ToolTip.visible: hover.hovered
    ToolTip.delay: 800
    ToolTip.text: title

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: row.acts && hover.hovered ? Theme.alpha(Theme.colors.selection, 0.6) : "transparent"
    }
    HoverHandler { id: hover; cursorShape: row.acts ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler { enabled: row.acts; onTapped: row.activated() }
    KitSymbol {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 13
        symbol: row.symbol
        size: 13
        color: row.tint
        Accessible.ignored: true
    }
    Column {
        id: content
        x: 40
        y: 8
        width: parent.width - 48
        spacing: 2
        Label {
            objectName: "frontPageRowTitle"
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.font("body")
            color: Theme.colors.ink
        }
        Label {
            objectName: "frontPageRowDetail"
            width: parent.width
            text: row.detail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.font("subheadline")
            color: Theme.colors.inkSoft
        }
    }
}
