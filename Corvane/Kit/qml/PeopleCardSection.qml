// One titled group of the people card: a caption and a line per row ({text, help, symbol, ember}),
// each cut at the end with its help as tooltip; a row with a symbol shows it before the text.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Column {
    id: section
    property string title
    property var rows: []
    property string rowName

    width: parent ? parent.width : 0
    spacing: 4

    Label {
        textFormat: Text.PlainText
        text: section.title
        color: Theme.colors.inkFaint
        font: Theme.tokenFont("sectionLabel")
        Accessible.role: Accessible.Heading
    }
    Repeater {
        model: section.rows
        Row {
            id: rowItem
            required property var modelData
            readonly property bool marked: modelData.symbol.length > 0
            readonly property color tint: !marked ? Theme.colors.ink
                                                  : modelData.ember ? Theme.colors.replyLater : Theme.colors.inkSoft
            width: section.width
            spacing: 5
            KitSymbol {
                id: rowSymbol
                visible: rowItem.marked
                anchors.verticalCenter: rowText.verticalCenter
                symbol: rowItem.modelData.symbol
                size: 12
                color: rowItem.tint
            }
            Label {
                id: rowText
                textFormat: Text.PlainText
                objectName: section.rowName
                width: parent.width - (rowSymbol.visible ? rowSymbol.width + parent.spacing : 0)
                text: rowItem.modelData.text
                elide: Text.ElideRight
                maximumLineCount: 1
                color: rowItem.tint
                font: rowItem.marked ? Qt.font({ family: Theme.fontFamily, pixelSize: 12 }) : Theme.stationery(13)
                ToolTip.visible: rowHover.hovered
                ToolTip.delay: 600
                ToolTip.text: rowItem.modelData.help
                HoverHandler { id: rowHover }
            }
        }
    }
}
