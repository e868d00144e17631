// The code card's view (CodeCardView).
// The floating code card: the sender, the live countdown and the code with Copy (or a sign-in
// link with Open), a note on who sent it and the dismiss button. Made by the code card panel,
// which places, shows and hides it; everything it shows comes from `codeCard`.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Window {
    id: window
    objectName: "codeCardWindow"
    title: "Verification code"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    width: 320
    height: 92
    color: "transparent"

    // The keyboard focus drawn as in the app's other windows.
    FocusRing { parent: window.Overlay.overlay }

    Rectangle {
        id: card
        objectName: "codeCard"
        anchors.fill: parent
        radius: 10
        color: Theme.colors.page
        border.width: 0.5
        border.color: Theme.alpha(Theme.colors.ink, 0.12)
        clip: true
        Accessible.role: Accessible.Grouping
        Accessible.name: codeCard.spokenLabel
        opacity: codeCard.hasCard ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.reduceMotion ? 120 : 220; easing.type: Easing.OutCubic } }

        HoverHandler { onHoveredChanged: codeCard.hovered(hovered) }
        // A click anywhere gives the card the keyboard: Escape and Return work from then on,
        // whichever of its controls Tab has moved the keys to.
        TapHandler {
            gesturePolicy: TapHandler.DragThreshold
            onPressedChanged: if (pressed) { codeCard.takeFocus(); keys.forceActiveFocus() }
        }
        Keys.onEscapePressed: codeCard.dismiss()
        Keys.onReturnPressed: codeCard.primary()
        Keys.onEnterPressed: codeCard.primary()
        Item {
            id: keys
            focus: true
        }

        ColumnLayout {
            visible: codeCard.hasCard
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 4

            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                Rectangle {
                    width: 7; height: 7; radius: 3.5
                    color: Blocks.accountColor(codeCard.colorIndex, Theme.dark)
                    Accessible.ignored: true
                }
                Text {
                    objectName: "codeCardSender"
                    textFormat: Text.PlainText
                    text: codeCard.sender
                    font.family: Theme.fontFamily; font.pixelSize: 12; font.weight: Font.DemiBold
                    color: Theme.colors.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.maximumWidth: 150
                }
                Text {
                    objectName: "codeCardAccount"
                    visible: codeCard.accountName.length > 0
                    textFormat: Text.PlainText
                    text: "· " + codeCard.accountName
                    font.family: Theme.fontFamily; font.pixelSize: 12
                    color: Theme.colors.inkSoft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                }
                Item { Layout.fillWidth: !codeCard.accountName.length; Layout.minimumWidth: 4 }
                Text {
                    objectName: "codeCardCountdown"
                    textFormat: Text.PlainText
                    text: codeCard.countdown
                    font.family: Theme.fontFamily; font.pixelSize: 11
                    color: Theme.colors.inkSoft
                    Accessible.name: codeCard.countdownLabel
                }
                QuietIconButton {
                    objectName: "codeCardDismiss"
                    symbol: "xmark"
                    size: 18
                    tint: Theme.colors.inkSoft
                    tooltip: "Dismiss"
                    Accessible.name: "Dismiss"
                    onClicked: codeCard.dismiss()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "codeCardCode"
                    visible: !codeCard.isLink
                    textFormat: Text.PlainText
                    text: codeCard.display
                    font.family: Theme.fontFamily; font.pixelSize: 24; font.weight: Font.DemiBold
                    color: Theme.colors.ink
                    Accessible.name: codeCard.spokenLabel
                }
                ColumnLayout {
                    visible: codeCard.isLink
                    spacing: 1
                    Text {
                        text: "Sign-in link"
                        font.family: Theme.fontFamily; font.pixelSize: 15; font.weight: Font.DemiBold
                        color: Theme.colors.ink
                    }
                    Text {
                        objectName: "codeCardHost"
                        textFormat: Text.PlainText
                        text: codeCard.linkHost
                        font.family: Theme.fontFamily; font.pixelSize: 11
                        color: Theme.colors.inkSoft
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                Item { Layout.fillWidth: true }
                TandrelButton {
                    objectName: "codeCardPrimary"
                    text: codeCard.buttonTitle
                    onClicked: codeCard.primary()
                }
            }
            Text {
                objectName: "codeCardBadge"
                textFormat: Text.PlainText
                text: codeCard.badge
                font.family: Theme.fontFamily; font.pixelSize: 11
                color: Theme.colors.inkSoft
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
        }
    }
}
