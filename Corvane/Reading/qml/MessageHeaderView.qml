// The details grid (HeaderDetails) opens from the recipients line.
// The header above one message: avatar, the sender's name, badge and address, the recipients
// (a click opens the details grid), then the date, the star, Reply and the "More actions" menu.
// Its model decides what is offered and what each action does.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Reading

Item {
    id: headerView
    required property var reader
    readonly property alias header: headerModel
    // Over an expanded message of a conversation: that message, and a click on the sender
    // collapses it (Alt: the thread view's collapse of all but the newest).
    property string messageID: ""
    property bool collapsible: false
    signal collapse(bool allHeld)

    implicitHeight: Math.max(avatar.height, details.implicitHeight) + 4

    MessageHeaderModel {
        id: headerModel
        reader: headerView.reader
        messageID: headerView.messageID
        onComposeRequested: function(fields) { appWindows.openCompose(fields) }
        onMessageWindowRequested: function(route) { appWindows.openMessage(route) }
    }

    Accessible.role: Accessible.Grouping
    Accessible.name: headerModel.senderName

    Avatar {
        id: avatar
        objectName: "headerAvatar"
        y: 4
        size: 36
        name: headerModel.avatarName
        email: headerModel.senderAddress
        ring: headerModel.ringIndex >= 0 ? Blocks.accountColor(headerModel.ringIndex, Theme.dark) : undefined
        PeopleCardButton {
            anchors.fill: parent
            store: headerView.reader.store
            address: headerModel.senderAddress
            name: headerModel.senderName
        }
    }

    Column {
        id: details
        anchors { left: avatar.right; leftMargin: 12; right: trailing.left; rightMargin: 8; top: parent.top; topMargin: 4 }
        spacing: 2

        // The sender line.
        Row {
            width: parent.width
            spacing: 6
            Label {
                textFormat: Text.PlainText
                id: senderName
                objectName: "headerSender"
                width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 6 : 0)
                                - (senderAddress.visible ? Math.min(senderAddress.implicitWidth, parent.width / 2) + 6 : 0))
                text: headerModel.senderName
                color: Theme.colors.ink
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                MouseArea {
                    anchors.fill: parent
                    enabled: headerView.collapsible
                    cursorShape: Qt.PointingHandCursor
                    onClicked: (mouse) => headerView.collapse(Blocks.allClick(mouse.modifiers))
                }
                Accessible.role: headerView.collapsible ? Accessible.Button : Accessible.StaticText
                Accessible.name: text
                Accessible.description: headerView.collapsible ? "Expanded. Click the sender to collapse." : ""
                Accessible.onPressAction: if (headerView.collapsible) headerView.collapse(false)
            }
            SenderCheckBadge { id: badge; reader: headerView.reader; look: headerModel.senderBadge; anchors.verticalCenter: senderName.verticalCenter }
            SecureMessageBadge { id: secureBadge; look: headerModel.secureBadge; anchors.verticalCenter: senderName.verticalCenter }
            Label {
                textFormat: Text.PlainText
                id: senderAddress
                objectName: "headerAddress"
                visible: text.length > 0
                anchors.baseline: senderName.baseline
                width: Math.min(implicitWidth, parent.width - senderName.width - (badge.visible ? badge.width + 6 : 0)
                                - (secureBadge.visible ? secureBadge.width + 6 : 0) - 6)
                text: headerModel.senderAddress
                color: Theme.colors.inkFaint
                font.family: Theme.fontFamily
                font.pixelSize: 11
                elide: Text.ElideMiddle
                HoverHandler { id: addressHover }
                ToolTip.visible: addressHover.hovered
                ToolTip.delay: 600
                ToolTip.text: text
            }
        }

        // The recipients: a click shows or hides the details.
        AbstractButton {
            id: recipients
            objectName: "headerRecipients"
            text: headerModel.recipientLine
            visible: text.length > 0
            width: Math.min(implicitWidth, parent.width)
            implicitWidth: recipientRow.implicitWidth
            implicitHeight: recipientRow.implicitHeight + 2
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            onClicked: headerModel.toggleDetails()
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: headerModel.detailsShown ? "Hide details" : "Show all recipients and details"
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.description: headerModel.detailsShown ? "Hides the details" : "Shows all recipients and details"
            contentItem: Row {
                id: recipientRow
                spacing: 4
                Label {
                    textFormat: Text.PlainText
                    objectName: "headerRecipientLine"
                    width: Math.min(implicitWidth, recipients.parent.width - 12)
                    anchors.verticalCenter: parent.verticalCenter
                    text: recipients.text
                    color: recipients.hovered ? Theme.colors.ink : Theme.colors.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
                KitSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: headerModel.detailsShown ? "chevron.up" : "chevron.down"
                    color: Theme.colors.inkSoft
                    size: 8
                    Accessible.ignored: true
                }
            }
            background: null
        }

        // The details grid.
        GridLayout {
            objectName: "headerDetails"
            visible: headerModel.detailsShown
            width: parent.width
            columns: 2
            columnSpacing: 8
            rowSpacing: 2
            Item { Layout.columnSpan: 2; Layout.preferredHeight: 2 }
            Repeater {
                model: headerModel.detailsShown ? headerModel.details : []
                delegate: Label {
                    textFormat: Text.PlainText
                    required property var modelData
                    required property int index
                    objectName: "headerDetailLabel"
                    Layout.row: index + 1
                    Layout.column: 0
                    Layout.alignment: Qt.AlignRight | Qt.AlignTop
                    text: modelData.label
                    color: Theme.colors.inkFaint
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
            }
            Repeater {
                model: headerModel.detailsShown ? headerModel.details : []
                delegate: TextEdit {
                    required property var modelData
                    required property int index
                    objectName: "headerDetailValue"
                    Layout.row: index + 1
                    Layout.column: 1
                    Layout.fillWidth: true
                    text: modelData.value
                    color: Theme.colors.ink
                    selectionColor: Theme.colors.selection
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                }
            }
        }
    }

    // The date and the actions, at their own size.
    Row {
        id: trailing
        anchors { right: parent.right; top: parent.top; topMargin: 4 }
        spacing: 2
        Label {
            textFormat: Text.PlainText
            objectName: "headerDate"
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 4
            text: headerModel.dateText
            color: Theme.colors.inkFaint
            // Digits of one width, so a time ticking over doesn't shift the actions beside it.
            font: Theme.font("subheadline", true)
            HoverHandler { id: dateHover }
            ToolTip.visible: dateHover.hovered
            ToolTip.delay: 600
            ToolTip.text: headerModel.fullDate
            Accessible.name: headerModel.fullDate
        }
        QuietIconButton {
            objectName: "headerStar"
            // What the button does, as tests and assistive technology read it.
            text: headerModel.flagged ? "Unstar" : "Star"
            visible: headerModel.canStar
            anchors.verticalCenter: parent.verticalCenter
            size: 24
            // The outline for a message not yet starred.
            symbol: headerModel.flagged ? "star.fill" : "star.slash"
            tint: headerModel.flagged ? Theme.colors.flag : Theme.colors.inkSoft
            tooltip: headerModel.flagged ? "Unstar (S)" : "Star (S)"
            Accessible.name: text
            onClicked: headerModel.star()
        }
        // Flagged, with the star in the window's toolbar: shown, not a button.
        Item {
            objectName: "headerStarred"
            visible: !headerModel.canStar && headerModel.flagged
            anchors.verticalCenter: parent.verticalCenter
            width: 24; height: 24
            Accessible.role: Accessible.StaticText
            Accessible.name: "Starred"
            KitSymbol {
                anchors.centerIn: parent
                symbol: "star.fill"
                color: Theme.colors.flag
                size: 13
            }
        }
        QuietIconButton {
            objectName: "headerReply"
            text: "Reply"
            visible: headerModel.canReply
            anchors.verticalCenter: parent.verticalCenter
            size: 24
            symbol: "arrowshape.turn.up.left"
            tint: Theme.colors.inkSoft
            tooltip: "Reply (R)"
            Accessible.name: text
            onClicked: headerModel.reply()
        }
        ReaderActionMenu {
            objectName: "headerMore"
            text: "More actions"
            anchors.verticalCenter: parent.verticalCenter
            items: headerModel.menuItems
            itemName: "headerMenuItem"
            Accessible.name: text
            onChosen: function(id) { headerModel.trigger(id) }
        }
    }
}
