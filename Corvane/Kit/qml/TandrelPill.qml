// A small capsule label with an optional symbol before the text, in the accent's colour when
// `tinted`, neutral otherwise.
import QtQuick
import Corvane.Kit

Rectangle {
    id: pill
    property string text
    property string systemImage
    property bool tinted: false
    property color accent: Theme.flat.accent
    readonly property color foreground: tinted ? accent : Theme.colors.inkSoft

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: Theme.alpha(tinted ? accent : Theme.colors.ink, 0.12)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        KitSymbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.systemImage.length > 0
            symbol: pill.systemImage
            size: 10
            color: pill.foreground
        }
        Text {
            objectName: "pillText"
            text: pill.text
            // Pills carry outside names (labels, accounts): never read as markup.
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: pill.foreground
        }
    }
}
