// The code card (CodeBar) and the sign-in link card (SignInLinkBar) are two of its bands.
// The cards between the focused message's header and its body: the invitation's ticket, then,
// each a full-width band, the one-time code with its copy button, or, for a message without a code, the sign-in link with
// "Open Link". The model decides which (none while a conversation is still loading).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Reading

ColumnLayout {
    id: cards
    required property var reader
    spacing: 0

    // The invitation's ticket, made for an invitation.
    InviteCardModel { id: inviteModel; reader: cards.reader }
    OnDemandLoader {
        active: inviteModel.present
        visible: active
        Layout.fillWidth: true
        file: "InviteCard.qml"
        properties: ({ model: inviteModel })
    }

    ReaderBand {
        objectName: "codeCard"
        visible: cards.reader.code.length > 0
        Layout.fillWidth: true
        spacing: 8
        BandGlyph { symbol: "key.fill"; tint: Theme.colors.inkSoft; Layout.alignment: Qt.AlignVCenter }
        Label {
            text: "Verification code"
            color: Theme.colors.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        TextEdit {
            objectName: "codeText"
            text: cards.reader.groupedCode
            readOnly: true
            selectByMouse: true
            color: Theme.colors.ink
            selectionColor: Theme.colors.selection
            font.family: Theme.monoFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            font.letterSpacing: 1
            // Spelled out character by character, without the reading space.
            Accessible.name: "Code " + cards.reader.code.split("").join(" ")
        }
        Item { Layout.fillWidth: true }
        InkButton {
            objectName: "copyCodeButton"
            prominent: true
            text: cards.reader.copyCodeTitle
            symbol: cards.reader.copyCodeSymbol
            ToolTip.visible: hovered
            ToolTip.text: "Copy the code (hidden from clipboard managers) and mark the message read \u00B7 Ctrl+Shift+C"
            onClicked: cards.reader.copyCode()
        }
        Shortcut {
            sequence: "Ctrl+Shift+C"
            enabled: cards.reader.code.length > 0
            onActivated: cards.reader.copyCode()
        }
    }

    ReaderBand {
        objectName: "signInLinkCard"
        visible: cards.reader.signInLinkTitle.length > 0
        Layout.fillWidth: true
        spacing: 8
        BandGlyph { symbol: "link"; tint: Theme.colors.inkSoft; Layout.alignment: Qt.AlignVCenter }
        Label {
            text: "Sign-in link"
            color: Theme.colors.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        Label {
            textFormat: Text.PlainText
            objectName: "signInLinkHost"
            Layout.fillWidth: true
            text: cards.reader.signInLinkTitle
            color: Theme.colors.ink
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
            elide: Text.ElideMiddle
            maximumLineCount: 1
            HoverHandler { id: linkHover }
            ToolTip.visible: linkHover.hovered
            ToolTip.text: cards.reader.signInLinkText
        }
        InkButton {
            objectName: "openSignInLinkButton"
            prominent: true
            text: "Open Link"
            ToolTip.visible: hovered
            ToolTip.text: cards.reader.signInLinkHelp
            onClicked: cards.reader.openSignInLink()
        }
    }
}
