// The people card (PeopleCard) is the popover's content.
// Makes what it covers (an avatar) a button that shows the person's card in a popover: the name
// and address, the mail exchanged, recent subjects, Reply Later messages and follow-ups, and the
// card's actions. Without an address it stays inert. Every text comes from PeopleCardModel.
// Usage: Avatar { PeopleCardButton { anchors.fill: parent; store: reader.store; address: email; name: shownName } }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

AbstractButton {
    id: button
    objectName: "peopleCardButton"
    property var store: null
    property string address: ""
    // The person as the view names them beside the button; the address when it has no name.
    property string name: address
    readonly property bool shown: card.opened
    readonly property bool active: address.length > 0 && store !== null

    // A Tab stop that Space or Return opens, as a click does; one element to a screen reader.
    enabled: active
    focusPolicy: active ? Qt.TabFocus : Qt.NoFocus
    hoverEnabled: active
    Accessible.name: "Show card for " + name
    Accessible.ignored: !active
    AccessibleElement.actions: []
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: "Show " + name + "\u2019s Card"
    onClicked: button.shown ? card.close() : button.show()
    HoverHandler { cursorShape: button.active ? Qt.PointingHandCursor : Qt.ArrowCursor }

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
            spacing: 12
            Accessible.role: Accessible.Dialog
            Accessible.name: people.accessibleSummary

            Row {
                width: parent.width
                spacing: 12
                Avatar { id: bigAvatar; size: 48; name: people.title; email: people.email }
                Column {
                    width: parent.width - bigAvatar.width - parent.spacing
                    anchors.verticalCenter: bigAvatar.verticalCenter
                    spacing: 2
                    Label {
                        textFormat: Text.PlainText
                        id: cardTitle
                        objectName: "peopleCardTitle"
                        width: parent.width
                        text: people.title
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.colors.ink
                        font: Theme.stationery(17, Font.DemiBold)
                        ToolTip.visible: titleHover.hovered
                        ToolTip.delay: 600
                        ToolTip.text: people.title
                        HoverHandler { id: titleHover }
                    }
                    TextEdit {
                        textFormat: Text.PlainText
                        objectName: "peopleCardAddress"
                        width: parent.width
                        text: people.email
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.NoWrap
                        clip: true
                        color: Theme.colors.inkSoft
                        selectionColor: Theme.colors.selection
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }
            }

            Row {
                visible: people.statistics.length > 0
                spacing: 16
                Repeater {
                    model: people.statistics
                    Column {
                        required property var modelData
                        spacing: 1
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.accessibleName
                        Label {
                            textFormat: Text.PlainText
                            objectName: "peopleCardStatValue"
                            text: modelData.value
                            color: Theme.colors.ink
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            Accessible.ignored: true
                        }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "peopleCardStatCaption"
                            text: modelData.caption
                            color: Theme.colors.inkFaint
                            font.family: Theme.fontFamily
                            font.pixelSize: 10
                            Accessible.ignored: true
                        }
                    }
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "peopleCardNoMail"
                visible: text.length > 0
                width: parent.width
                text: people.noMailText
                wrapMode: Text.Wrap
                color: Theme.colors.inkFaint
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }

            PeopleCardSection {
                title: "Recent"
                visible: people.recentSubjects.length > 0
                rows: people.recentSubjects.map(subject => ({ text: subject, help: subject, symbol: "" }))
                rowName: "peopleCardSubject"
            }
            PeopleCardSection {
                title: "Open"
                visible: people.openItems.length > 0
                rows: people.openItems
                rowName: "peopleCardOpen"
            }

            HairlineRule { width: parent.width }

            Row {
                width: parent.width
                spacing: 8
                InkButton {
                    id: newMessageButton
                    objectName: "peopleCardNewMessage"
                    text: "New Message"
                    symbol: "square.and.pencil"
                    onClicked: people.newMessage()
                }
                InkButton {
                    id: vipButton
                    objectName: "peopleCardVIPToggle"
                    text: people.vipTitle
                    onClicked: people.toggleVIP()
                }
                Item {
                    width: Math.max(4, parent.width - newMessageButton.width - vipButton.width
                                    - screenerButton.width - 3 * parent.spacing)
                    height: 1
                }
                InkButton {
                    id: screenerButton
                    objectName: "peopleCardScreener"
                    text: people.screenerTitle
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: people.screenerHelp
                    onClicked: { people.toggleBlocked(); card.close() }
                }
            }
        }
    }
}
