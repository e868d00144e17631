// One titled group of the people card: a caption and a line per row ({subject, detail}), the
// detail in the faint colour after the subject.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Column {
    id: section
    property string title
    property var rows: []
    property string rowName

    width: parent ? parent.width : 0
    spacing: 3

    Label {
        textFormat: Text.PlainText
        text: section.title
        color: Theme.colors.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
    }
    Repeater {
        model: section.rows
        Row {
            required property var modelData
            width: section.width
            spacing: 6
            Label {
                textFormat: Text.PlainText
                id: subjectLabel
                objectName: section.rowName
                width: Math.min(implicitWidth, parent.width - (detailLabel.visible ? detailLabel.implicitWidth + 6 : 0))
                text: modelData.subject
                elide: Text.ElideRight
                color: Theme.colors.ink
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Label {
                textFormat: Text.PlainText
                id: detailLabel
                visible: text.length > 0
                anchors.baseline: subjectLabel.baseline
                text: modelData.detail
                color: Theme.colors.inkFaint
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
    }
}
