// Its sections: image senders (ImageSendersSettingsSection), code tidying
// (CodeTidySettingsSection), contacts (ContactsSettingsSection) and outside the app
// (OutsideTheAppSettingsSection).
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
    PrefAnchor {
        setting: "verificationCodes"
        Layout.fillWidth: true
        implicitHeight: codesSection.implicitHeight
        Component.onCompleted: codeSettings.sectionShown()
        PrefSection {
            id: codesSection
            readonly property bool on: codeSettings.detailsShown
            width: parent.width
            header: "Verification Codes"
            footer: codeSettings.footer
            PrefPicker {
                objectName: "codeSurfacePicker"
                label: "Show codes"
                choices: codeSettings.surfaceChoices
                currentIndex: codeSettings.surfaceIndex
                pickerWidth: 250
                onActivated: (index) => codeSettings.chooseSurface(index)
            }
            Item {
                objectName: "notchStatusRow"
                visible: codeSettings.notchShown
                Layout.fillWidth: true
                implicitHeight: Math.max(24, notchTitle.implicitHeight, notchStatus.implicitHeight)
                Text {
                    id: notchTitle
                    textFormat: Text.PlainText
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Pellory"
                    font: Theme.font("body"); color: Theme.colors.ink
                }
                Text {
                    id: notchStatus
                    objectName: "notchStatus"
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    anchors.left: notchTitle.right
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: codeSettings.notchStatus
                    font: Theme.font("body"); color: Theme.colors.inkSoft
                    elide: Text.ElideRight
                }
                HoverHandler { id: notchHover }
                ToolTip.visible: notchHover.hovered
                ToolTip.delay: 600
                ToolTip.text: codeSettings.notchHelp
            }
            PrefSwitch {
                visible: codesSection.on
                label: "Show codes from new senders in the Screener"
                checked: (codeSettings.surfaceIndex, codeSettings.flag("fromScreenedSenders"))
                onToggled: (on) => codeSettings.setFlag("fromScreenedSenders", on)
            }
            PrefSwitch {
                visible: codesSection.on
                label: "Show during quiet hours (silently)"
                checked: (codeSettings.surfaceIndex, codeSettings.flag("duringQuietHours"))
                onToggled: (on) => codeSettings.setFlag("duringQuietHours", on)
            }
            PrefSwitch {
                visible: codesSection.on
                label: "Show for accounts with notifications off"
                checked: (codeSettings.surfaceIndex, codeSettings.flag("forAccountsWithNotificationsOff"))
                onToggled: (on) => codeSettings.setFlag("forAccountsWithNotificationsOff", on)
            }
            PrefSwitch {
                visible: codesSection.on
                label: "Show digits in notifications"
                detail: "Off keeps codes off the lock screen and out of the notification history."
                checked: (codeSettings.surfaceIndex, codeSettings.flag("digitsInNotifications"))
                onToggled: (on) => codeSettings.setFlag("digitsInNotifications", on)
            }
            PrefPicker {
                visible: codesSection.on
                label: "Clear clipboard after"
                choices: codeSettings.clearChoices
                currentIndex: codeSettings.clearIndex
                onActivated: (index) => codeSettings.chooseClear(index)
            }
            PrefPicker {
                visible: codesSection.on
                label: "Sign-in links"
                pickerWidth: 260
                choices: codeSettings.linksChoices
                currentIndex: codeSettings.linksIndex
                onActivated: (index) => codeSettings.chooseLinks(index)
            }
            PrefSwitch {
                visible: codesSection.on
                label: "Mark code mail as read when copied"
                checked: (codeSettings.surfaceIndex, codeSettings.flag("markReadOnCopy"))
                onToggled: (on) => codeSettings.setFlag("markReadOnCopy", on)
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
        header: "People"
        footer: "Names and photos from Contacts appear in suggestions, avatars and people cards. Nothing is uploaded."
        PrefAnchor {
            setting: "contacts"
            Layout.fillWidth: true
            implicitHeight: contactsRow.implicitHeight
            RowLayout {
                id: contactsRow
                width: parent.width
                spacing: 8
                Text { text: "Contacts"; font: Theme.font("body"); color: Theme.colors.ink; Layout.fillWidth: true }
                Text {
                    objectName: "contactsState"
                    textFormat: Text.PlainText
                    text: typeof contactsAccess !== "undefined" ? contactsAccess.stateText : ""
                    font: Theme.font("body")
                    color: Theme.colors.inkSoft
                }
            }
        }
        Text {
            objectName: "contactsDetail"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: typeof contactsAccess !== "undefined" ? contactsAccess.detailText : ""
            wrapMode: Text.Wrap
            font: Theme.font("caption")
            color: Theme.colors.inkFaint
        }
    }
    PrefSection {
        header: "Outside Corvane"
        PrefSwitch {
            setting: "widgetSubjects"
            label: "Hide subjects in widgets"
            detail: "Widgets then show only who wrote and when."
            checked: settingsPreferences.revision, settingsPreferences.flag("widgetHideSubjects")
            onToggled: (on) => settingsPreferences.setFlag("widgetHideSubjects", on)
        }
        PrefSwitch {
            setting: "spotlight"
            label: "Show recent mail in desktop search"
            detail: "Subjects and senders of Primary mail, kept on this computer."
            checked: settingsPreferences.revision, settingsPreferences.flag("spotlightIndexing")
            onToggled: (on) => settingsPreferences.setFlag("spotlightIndexing", on)
        }
        PrefSwitch {
            setting: "scriptMailAccess"
            label: "Let scripts read and send mail"
            detail: "Counting, searching, looking up, archiving, starring and snoozing messages, and sending without a window, from corvane-ctl and other programs. Checking for mail and opening a new message always work."
            checked: settingsPreferences.revision, settingsPreferences.flag("scriptMailAccess")
            onToggled: (on) => settingsPreferences.setFlag("scriptMailAccess", on)
        }
    }
}
