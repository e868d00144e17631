// One pile in the open pile list: its header in the pile's tint, then a row per message. Rows
// of Reply Later and Set Aside open their message; every row has its button to take it off.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Column {
    id: pile
    property var section: ({})
    signal openRow(int row)
    signal removeRow(int row)

    spacing: 4

    Label {
        objectName: "pileHeader"
        text: pile.section.header
        textFormat: Text.PlainText
        font: Theme.font("sectionLabel")
        color: Theme.colors[pile.section.tint]
    }

    Repeater {
        model: pile.section.rows
        delegate: Item {
            id: line
            required property var modelData
            required property int index
            width: pile.width
            implicitHeight: Math.max(texts.implicitHeight, action.height)

            AbstractButton {
                id: opener
                objectName: "pileRow"
                anchors { left: parent.left; right: action.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                height: texts.implicitHeight
                hoverEnabled: true
                focusPolicy: line.modelData.opens ? Qt.TabFocus : Qt.NoFocus
                onClicked: if (line.modelData.opens) pile.openRow(line.index)
                ToolTip.visible: hovered && line.modelData.tooltip.length > 0
                ToolTip.delay: 600
                ToolTip.text: line.modelData.tooltip
                Accessible.role: line.modelData.opens ? Accessible.Button : Accessible.StaticText
                Accessible.name: line.modelData.tooltip + ", " + line.modelData.detail
                background: Item {}
                contentItem: Column {
                    id: texts
                    spacing: 1
                    Label {
                        objectName: "pileRowSubject"
                        width: opener.width
                        text: line.modelData.subject
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.stationery(13)
                        color: Theme.colors.ink
                    }
                    Label {
                        objectName: "pileRowDetail"
                        width: opener.width
                        text: line.modelData.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                        color: line.modelData.alert ? Theme.colors.alert : Theme.colors.inkSoft
                    }
                }
            }
            QuietIconButton {
                id: action
                objectName: "pileRowAction"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                symbol: line.modelData.actionSymbol
                tint: Theme.colors.inkFaint
                tooltip: line.modelData.actionTip
                focusPolicy: Qt.TabFocus
                Accessible.name: line.modelData.actionName
                onClicked: pile.removeRow(line.index)
            }
        }
    }
}
