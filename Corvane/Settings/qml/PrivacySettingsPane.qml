// Privacy: what the app shows outside itself.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    PrefSection {
        readonly property var senders: (settingsPreferences.revision, settingsPreferences.imageSenderRows)
        id: imageSenders
        header: "Always Load Images From"
        footer: "Only for mail your provider verified as coming from these senders. Tracking pixels and tracking links are still removed."
        PrefAnchor {
            setting: "imageSenders"
            visible: imageSenders.senders.length === 0
            Layout.fillWidth: true
            implicitHeight: noSenders.implicitHeight
            Text {
                id: noSenders
                objectName: "noImageSenders"
                width: parent.width
                text: "No senders yet. Choose “Always Load from…” in the Load Images menu."
                font: Theme.font("body"); color: Theme.colors.inkSoft
                wrapMode: Text.Wrap
            }
        }
        Repeater {
            model: imageSenders.senders
            delegate: PrefAnchor {
                required property var modelData
                required property int index
                setting: "imageSenders"
                active: index === 0
                Layout.fillWidth: true
                implicitHeight: senderRow.implicitHeight
                RowLayout {
                    id: senderRow
                    objectName: "imageSenderRow"
                    width: parent.width
                    Text {
                        textFormat: Text.PlainText
                        id: senderAddress
                        objectName: "imageSenderAddress"
                        text: modelData.address
                        font: Theme.font("body"); color: Theme.colors.ink
                        elide: Text.ElideMiddle; maximumLineCount: 1
                        Layout.fillWidth: true
                        HoverHandler { id: addressHover }
                        ToolTip.visible: addressHover.hovered && senderAddress.truncated
                        ToolTip.delay: 600
                        ToolTip.text: modelData.address
                    }
                    QuietIconButton {
                        objectName: "removeImageSender"
                        symbol: "minus.circle"
                        size: 20
                        tooltip: modelData.removeHelp
                        Accessible.name: modelData.removeLabel
                        onClicked: settingsPreferences.removeImageSender(modelData.address)
                    }
                }
            }
        }
    }
    PrefSection {
        header: "After Copying a Code"
        footer: settingsPreferences.codeTidyFooter
        visible: settingsPreferences.codeTidyRows.length > 0
        Repeater {
            model: settingsPreferences.codeTidyRows
            delegate: PrefSwitch {
                required property var modelData
                required property int index
                setting: "codeTidy"
                active: index === 0
                label: modelData.label
                checked: modelData.on
                onToggled: (on) => settingsPreferences.setCodeTidy(modelData.id, on)
            }
        }
    }
    PrefSection {
        header: "Outside the App"
        PrefSwitch {
            setting: "widgetSubjects"
            label: "Hide subjects in widgets"
            checked: settingsPreferences.revision, settingsPreferences.flag("widgetHideSubjects")
            onToggled: (on) => settingsPreferences.setFlag("widgetHideSubjects", on)
        }
        PrefSwitch {
            setting: "spotlight"
            label: "Show recent mail in desktop search"
            checked: settingsPreferences.revision, settingsPreferences.flag("spotlightIndexing")
            onToggled: (on) => settingsPreferences.setFlag("spotlightIndexing", on)
        }
    }
}
