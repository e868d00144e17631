// Makes what it covers (an avatar) a button that shows the person's card in a popover: the name
// and address, the mail exchanged, recent subjects, Reply Later messages and follow-ups, and the
// card's actions. Without an address it stays inert. Every text comes from PeopleCardModel.
// Usage: Avatar { PeopleCardButton { anchors.fill: parent; store: reader.store; address: email } }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

Item {
    id: button
    property var store: null
    property string address: ""
    readonly property bool shown: card.opened
    readonly property bool active: address.length > 0 && store !== null

    Accessible.role: active ? Accessible.Button : Accessible.NoRole
    Accessible.name: active ? "Show the card of " + address : ""
    Accessible.onPressAction: if (button.active) button.show()

    function show() {
        people.refresh()
        card.open()
    }

    PeopleCardModel {
        id: people
        store: button.store
        address: button.address
        onComposeRequested: function(fields) {
            card.close()
            if (typeof appWindows !== "undefined") appWindows.openCompose(fields)
        }
    }

    MouseArea {
        objectName: "peopleCardButton"
        anchors.fill: parent
        enabled: button.active
        cursorShape: Qt.PointingHandCursor
        onClicked: button.shown ? card.close() : button.show()
    }

    Popup {
        id: card
        objectName: "peopleCard"
        y: button.height + 6
        x: 0
        width: 320
        padding: 16
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: SoftGlassCard { radius: 12; elevation: "floating" }

        Column {
            width: card.availableWidth
            spacing: 10
            Accessible.role: Accessible.Dialog
            Accessible.name: people.accessibleSummary

            Row {
                width: parent.width
                spacing: 12
                Avatar { id: bigAvatar; size: 44; name: people.title; email: people.email }
                Column {
                    width: parent.width - bigAvatar.width - parent.spacing
                    anchors.verticalCenter: bigAvatar.verticalCenter
                    spacing: 2
                    Row {
                        width: parent.width
                        spacing: 6
                        Label {
                            textFormat: Text.PlainText
                            id: cardTitle
                            objectName: "peopleCardTitle"
                            width: Math.min(implicitWidth, parent.width - (vipPill.visible ? vipPill.width + 6 : 0))
                            text: people.title
                            elide: Text.ElideRight
                            color: Theme.colors.ink
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                        LabelPill {
                            id: vipPill
                            objectName: "peopleCardVIP"
                            visible: people.isVIP
                            anchors.verticalCenter: cardTitle.verticalCenter
                            text: "VIP"
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "peopleCardAddress"
                        visible: people.email !== people.title
                        width: parent.width
                        text: people.email
                        elide: Text.ElideMiddle
                        color: Theme.colors.inkSoft
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 2
                Label {
                    textFormat: Text.PlainText
                    objectName: "peopleCardCounts"
                    width: parent.width
                    text: people.countsText
                    wrapMode: Text.Wrap
                    color: Theme.colors.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "peopleCardDates"
                    visible: text.length > 0
                    width: parent.width
                    text: people.datesText
                    wrapMode: Text.Wrap
                    color: Theme.colors.inkFaint
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
            }

            PeopleCardSection {
                title: "Recent Subjects"
                visible: people.recentSubjects.length > 0
                rows: people.recentSubjects.map(subject => ({ subject: subject, detail: "" }))
                rowName: "peopleCardSubject"
            }
            PeopleCardSection {
                title: "Reply Later"
                visible: people.replyLater.length > 0
                rows: people.replyLater
                rowName: "peopleCardReplyLater"
            }
            PeopleCardSection {
                title: "Follow-Ups"
                visible: people.followUps.length > 0
                rows: people.followUps
                rowName: "peopleCardFollowUp"
            }

            HairlineRule { width: parent.width }

            Row {
                spacing: 4
                InkButton {
                    objectName: "peopleCardNewMessage"
                    prominent: true
                    text: "New Message"
                    onClicked: people.newMessage()
                }
                InkButton {
                    objectName: "peopleCardCopy"
                    text: "Copy Address"
                    onClicked: { people.copyAddress(); card.close() }
                }
                InkButton {
                    objectName: "peopleCardVIPToggle"
                    text: people.vipTitle
                    onClicked: people.toggleVIP()
                }
            }
            InkButton {
                objectName: "peopleCardScreener"
                anchors.right: parent.right
                text: people.screenerTitle
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: people.screenerHelp
                onClicked: { people.toggleBlocked(); card.close() }
            }
        }
    }
}
