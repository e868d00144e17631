// A Google account's app-password page and 2-Step Verification settings, opened for the typed
// address, with the notes on what to expect there. `links` is the model's map (empty: hidden);
// `prominent` is the stronger look of the wizard's App Password page.
// Usage: GoogleAccountLinks { links: wizard.appPasswordGoogleLinks; prominent: true; onOpen: (url) => wizard.openLink(url) }
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    id: block
    property var links: ({})
    property bool prominent: false
    signal open(string url)

    objectName: "googleAccountLinks"
    visible: links && links.appPasswordURL !== undefined && links.appPasswordURL.length > 0
    spacing: 4
    Layout.fillWidth: true
    RowLayout {
        spacing: 10
        TandrelButton {
            objectName: "googleAppPasswordPage"
            kind: block.prominent ? "prominent" : "quiet"
            text: block.links.appPasswordTitle || ""
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: block.links.appPasswordURL || ""
            onClicked: block.open(block.links.appPasswordURL)
        }
        TandrelButton {
            objectName: "googleTwoStepPage"
            kind: "quiet"
            text: block.links.twoStepTitle || ""
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: block.links.twoStepURL || ""
            onClicked: block.open(block.links.twoStepURL)
        }
    }
    Repeater {
        model: block.links.notes || []
        delegate: Label {
            textFormat: Text.PlainText
            required property string modelData
            text: modelData
            color: Theme.colors.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
