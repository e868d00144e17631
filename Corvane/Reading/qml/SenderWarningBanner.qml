// The warning above a message whose sender checks failed, whose sender imitates another domain,
// or whose links name other sites than they open; with "Move to Junk" and "Block Sender".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ReaderBand {
    id: banner
    objectName: "senderWarning"
    required property var reader
    readonly property var warning: reader.senderWarning
    visible: warning.caution !== undefined
    tint: Theme.colors.alert
    spacing: 8

    BandGlyph { symbol: "exclamationmark.triangle.fill"; tint: Theme.colors.alert; Layout.topMargin: 1 }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: [banner.warning.title, banner.warning.reason].concat(banner.warning.lines || []).join(" ")
        Label {
            textFormat: Text.PlainText
            objectName: "senderWarningTitle"
            visible: text.length > 0
            Layout.fillWidth: true
            text: banner.warning.title || ""
            color: Theme.colors.ink
            font.family: Theme.fontFamily; font.pixelSize: 12; font.weight: Font.Medium
            wrapMode: Text.Wrap
        }
        Label {
            textFormat: Text.PlainText
            visible: text.length > 0
            Layout.fillWidth: true
            text: banner.warning.reason || ""
            color: Theme.colors.ink
            font.family: Theme.fontFamily; font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        Repeater {
            model: banner.warning.lines || []
            Label {
                textFormat: Text.PlainText
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                color: Theme.colors.ink
                font.family: Theme.fontFamily; font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: banner.warning.caution || ""
            color: Theme.colors.inkSoft
            font.family: Theme.fontFamily; font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }
    InkButton {
        objectName: "moveToJunkButton"
        visible: banner.reader.canMoveToJunk
        Layout.alignment: Qt.AlignTop
        text: "Move to Junk"
        ToolTip.visible: hovered
        ToolTip.text: "Move this message to the Junk mailbox"
        onClicked: banner.reader.moveToJunk()
    }
    InkButton {
        objectName: "blockSenderButton"
        visible: banner.reader.blockSenderHelp.length > 0
        Layout.alignment: Qt.AlignTop
        text: "Block Sender"
        ToolTip.visible: hovered
        ToolTip.text: banner.reader.blockSenderHelp
        onClicked: banner.reader.blockSender()
    }
}
