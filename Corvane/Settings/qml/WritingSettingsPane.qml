// Its signature (SignatureSettingsSection) and templates (TemplatesSettingsSection) sections.
// Writing: the format new messages start in, the undo window, the background helper, templates.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ColumnLayout {
    spacing: 18
    function formatIndex(value) {
        const formats = settingsPreferences.composeFormats
        for (let i = 0; i < formats.length; ++i) if (formats[i].value === value) return i
        return 0
    }
    PrefSection {
        footer: "Switching format in a message makes it the new default."
        PrefPicker {
            setting: "composeFormat"
            label: "New messages start as"
            choices: settingsPreferences.composeFormats
            textRole: "label"
            currentIndex: settingsPreferences.revision, formatIndex(settingsPreferences.text("composeFormat"))
            onActivated: (index) => settingsPreferences.setText("composeFormat", settingsPreferences.composeFormats[index].value)
        }
    }
    PrefSection {
        header: "Sending"
        footer: "Sent mail waits this long in the Outbox so you can undo it; archive and trash wait too."
        PrefPicker {
            setting: "undoSend"
            label: "Undo window"
            choices: settingsPreferences.undoChoices
            currentIndex: settingsPreferences.undoIndex
            onActivated: (index) => settingsPreferences.setUndoIndex(index)
        }
        BackgroundHelperRow {}
    }
    PrefSection {
        id: signatureSection
        header: "Signature"
        footer: "Added below new messages and above quoted text, after a “-- ” line."
        property string accountID: settingsPreferences.firstSignatureAccount
        readonly property var accounts: settingsPreferences.signatureAccounts
        Component.onDestruction: settingsPreferences.saveSignaturesNow()
        Text {
            visible: signatureSection.accounts.length === 0
            text: "Add an account first."
            font: Theme.font("body")
            color: Theme.colors.inkSoft
        }
        PrefPicker {
            visible: signatureSection.accounts.length >= 2
            label: "Account"
            choices: signatureSection.accounts
            textRole: "email"
            currentIndex: {
                for (let i = 0; i < signatureSection.accounts.length; ++i)
                    if (signatureSection.accounts[i].id === signatureSection.accountID) return i
                return -1
            }
            onActivated: (index) => signatureSection.accountID = signatureSection.accounts[index].id
        }
        PrefAnchor {
            setting: "signature"
            visible: signatureSection.accounts.length > 0
            Layout.fillWidth: true
            implicitHeight: 120
            TextArea {
                objectName: "signatureEditor"
                anchors.fill: parent
                // A field of the pane: Tab moves on.
                tabTypes: false
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: TextEdit.Wrap
                Accessible.name: "Signature"
                text: settingsPreferences.signature(signatureSection.accountID)
                onTextChanged: if (activeFocus) settingsPreferences.setSignature(signatureSection.accountID, text)
                background: Rectangle { radius: 6; color: Theme.tokens.elevated; border.width: 1; border.color: Theme.flat.hairlineBorder }
            }
        }
    }
    PrefSection {
        footer: "Type ; and a template's name in a message to insert it. Blanks like {{first_name}} are filled in for you."
        PrefAnchor {
            setting: "templates"
            Layout.fillWidth: true
            implicitHeight: templatesRow.implicitHeight
            RowLayout {
                id: templatesRow
                width: parent.width
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Text { text: "Templates"; font: Theme.font("body"); color: Theme.colors.ink }
                    Text { textFormat: Text.PlainText; objectName: "templatesCount"; text: settingsPreferences.templatesCountText; font: Theme.font("caption"); color: Theme.colors.inkSoft }
                }
                TandrelButton {
                    objectName: "editTemplates"
                    kind: "quiet"
                    text: "Edit Templates\u2026"
                    onClicked: templatesSheet.open()
                }
            }
        }
    }
    TemplatesSettingsSheet {
        id: templatesSheet
        store: ApplicationWindow.window ? ApplicationWindow.window.store : null
    }
}
