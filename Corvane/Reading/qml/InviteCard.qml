// The day stub (DayColumn), the perforation (Perforation) and the guest list (GuestList) of the
// ticket.
// The invitation card between the message's header and its body, drawn like a ticket: the date
// stub, a perforation, the details (title, time, recurrence, place or video link, organizer and
// guests) with the answers and the calendar button, and the person's day beside it. Every text
// and rule comes from the InviteCardModel; texts from the mail are plain text.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Reading

Item {
    id: card
    required property InviteCardModel model

    implicitHeight: ticket.implicitHeight + 24

    component RowSymbol: KitSymbol {
        size: 11
        color: Theme.colors.inkFaint
        Layout.preferredWidth: 14
        Layout.preferredHeight: 14
        Accessible.ignored: true
    }

    component DetailRow: RowLayout {
        id: detail
        property string symbol
        property string text
        Layout.fillWidth: true
        spacing: 6
        RowSymbol { symbol: detail.symbol; Layout.alignment: Qt.AlignTop; Layout.topMargin: 1 }
        Label {
            textFormat: Text.PlainText
            objectName: detail.objectName.length > 0 ? detail.objectName + "Text" : ""
            Layout.fillWidth: true
            text: detail.text
            color: Theme.colors.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            HoverHandler { id: detailHover }
            ToolTip.visible: detailHover.hovered && text.length > 0
            ToolTip.delay: 600
            ToolTip.text: detail.text
        }
    }

    component RSVPButton: AbstractButton {
        id: answer
        property bool selected: false
        property bool busy: false
        property string help
        hoverEnabled: true
        leftPadding: 10
        rightPadding: 10
        topPadding: 4
        bottomPadding: 4
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: selected
        opacity: enabled ? (pressed ? 0.7 : 1) : 0.5
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: help
        contentItem: Row {
            spacing: 4
            BusyIndicator {
                visible: answer.busy
                running: answer.busy
                width: 12
                height: 12
                anchors.verticalCenter: parent.verticalCenter
            }
            KitSymbol {
                visible: !answer.busy && answer.selected
                symbol: "checkmark"
                size: 9
                color: Theme.colors.page
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                text: answer.text
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: answer.selected ? Font.DemiBold : Font.Medium
                color: answer.selected ? Theme.colors.page : Theme.colors.accent
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: Rectangle {
            radius: height / 2
            color: answer.selected ? Theme.colors.accent : Theme.colors.accentWash
        }
    }

    Rectangle {
        id: ticket
        objectName: "inviteCard"
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 24; rightMargin: 24; topMargin: 12 }
        implicitHeight: Math.max(mainRow.implicitHeight, 96)
        height: implicitHeight
        radius: 10
        color: Theme.colors.card
        border.width: 0.75
        border.color: Theme.colors.rule
        clip: true
        Accessible.role: Accessible.Grouping
        Accessible.name: card.model.accessibleLabel

        RowLayout {
            id: mainRow
            anchors.fill: parent
            anchors.margins: 0.75
            spacing: 0

            // The date stub.
            Column {
                objectName: "inviteDateStub"
                Layout.preferredWidth: 64
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                spacing: 1
                Accessible.role: Accessible.StaticText
                Accessible.name: card.model.weekday + " " + card.model.day + " " + card.model.month
                Label {
                    textFormat: Text.PlainText
                    objectName: "inviteMonth"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.model.month
                    font: Theme.tokenFont("sectionLabel")
                    color: card.model.cancelled ? Theme.colors.inkFaint : Theme.colors.alert
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "inviteDay"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.model.day
                    font.family: Theme.fontFamily
                    font.pixelSize: 26
                    font.weight: Font.DemiBold
                    color: Theme.colors.ink
                }
                Label {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.model.weekday
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Theme.colors.inkSoft
                }
            }

            // The perforation: a dashed rule as tall as the card, 6 short of either edge.
            Canvas {
                id: perforation
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                Accessible.ignored: true
                property color stroke: Theme.colors.rule
                onStrokeChanged: requestPaint()
                onHeightChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = stroke
                    ctx.lineWidth = 1
                    ctx.setLineDash([2, 3])
                    ctx.beginPath()
                    ctx.moveTo(0.5, 6)
                    ctx.lineTo(0.5, height - 6)
                    ctx.stroke()
                }
            }

            // The details.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Label {
                        textFormat: Text.PlainText
                        objectName: "inviteTitle"
                        Layout.fillWidth: implicitWidth > width
                        Layout.maximumWidth: implicitWidth
                        text: card.model.title
                        color: Theme.colors.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        font.strikeout: card.model.cancelled
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        HoverHandler { id: titleHover }
                        ToolTip.visible: titleHover.hovered && card.model.titleHelp.length > 0
                        ToolTip.delay: 600
                        ToolTip.text: card.model.titleHelp
                    }
                    PaperChip {
                        objectName: "inviteCancelledChip"
                        visible: card.model.cancelled
                        text: "Cancelled"
                        tint: Theme.colors.alert
                    }
                    Item { Layout.fillWidth: true }
                }
                DetailRow { objectName: "inviteTime"; symbol: "clock"; text: card.model.timeText }
                DetailRow {
                    objectName: "inviteRecurrence"
                    visible: card.model.recurrence.length > 0
                    symbol: "arrow.triangle.2.circlepath"
                    text: card.model.recurrence
                }
                DetailRow {
                    objectName: "invitePlace"
                    visible: card.model.location.length > 0 && card.model.videoLabel.length === 0
                    symbol: "mappin.and.ellipse"
                    text: card.model.location
                }
                RowLayout {
                    objectName: "inviteVideo"
                    visible: card.model.videoLabel.length > 0
                    spacing: 6
                    RowSymbol { symbol: "video" }
                    Label {
                        textFormat: Text.PlainText
                        text: card.model.videoLabel
                        color: Theme.colors.accent
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.underline: videoHover.hovered
                        elide: Text.ElideRight
                        Layout.maximumWidth: 320
                        HoverHandler { id: videoHover; cursorShape: Qt.PointingHandCursor }
                        TapHandler { onTapped: card.model.openVideo() }
                        ToolTip.visible: videoHover.hovered
                        ToolTip.delay: 600
                        ToolTip.text: card.model.location
                    }
                }
                AbstractButton {
                    id: guestsButton
                    objectName: "inviteGuestsButton"
                    visible: card.model.guestsText.length > 0
                    hoverEnabled: true
                    Accessible.name: card.model.guestsText
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Show guests"
                    onClicked: guestPopup.opened ? guestPopup.close() : guestPopup.open()
                    contentItem: RowLayout {
                        spacing: 6
                        RowSymbol { symbol: "person.2" }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "inviteGuestsText"
                            text: card.model.guestsText
                            color: guestsButton.hovered ? Theme.colors.ink : Theme.colors.inkSoft
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            elide: Text.ElideRight
                            Layout.maximumWidth: 360
                        }
                    }
                    background: Item {}

                    Popup {
                        id: guestPopup
                        objectName: "inviteGuestList"
                        y: guestsButton.height + 4
                        width: 280
                        padding: 16
                        background: Rectangle {
                            color: Theme.colors.card
                            radius: 8
                            border.width: 1
                            border.color: Theme.colors.rule
                        }
                        contentItem: Column {
                            spacing: 6
                            Repeater {
                                model: card.model.guestRows
                                delegate: RowLayout {
                                    required property var modelData
                                    width: 248
                                    spacing: 8
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: modelData.name
                                        color: Theme.colors.ink
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 12
                                        elide: Text.ElideMiddle
                                        HoverHandler { id: guestHover }
                                        ToolTip.visible: guestHover.hovered
                                        ToolTip.delay: 600
                                        ToolTip.text: modelData.email
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        visible: text.length > 0
                                        text: modelData.caption
                                        color: Theme.colors.inkFaint
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 11
                                    }
                                }
                            }
                            Label {
                                textFormat: Text.PlainText
                                visible: text.length > 0
                                text: card.model.moreGuests
                                color: Theme.colors.inkFaint
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                            }
                        }
                    }
                }

                // The answers and the calendar button.
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    spacing: 6
                    Repeater {
                        model: card.model.cancelled ? [] : card.model.answers
                        delegate: RSVPButton {
                            required property var modelData
                            objectName: "inviteAnswer_" + modelData.id
                            text: modelData.title
                            selected: modelData.selected
                            busy: modelData.busy
                            help: modelData.help
                            enabled: !card.model.sending
                            onClicked: card.model.respond(modelData.id)
                        }
                    }
                    Item {
                        visible: card.model.canRespond && !card.model.cancelled
                        Layout.fillWidth: true
                        Layout.minimumWidth: 8
                    }
                    RowLayout {
                        objectName: "inviteInCalendar"
                        visible: card.model.inCalendar
                        spacing: 4
                        KitSymbol { symbol: "checkmark"; size: 11; color: Theme.colors.success }
                        Label {
                            textFormat: Text.PlainText
                            text: "In Calendar"
                            color: Theme.colors.success
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.Medium
                        }
                    }
                    InkButton {
                        objectName: "inviteAddToCalendar"
                        visible: card.model.canAdd
                        text: "Add to Calendar"
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "Add this event to your default calendar"
                        onClicked: card.model.addToCalendar()
                    }
                    InkButton {
                        objectName: "inviteRemoveFromCalendar"
                        visible: card.model.canRemove
                        text: "Remove from Calendar"
                        onClicked: card.model.removeFromCalendar()
                    }
                    Item { Layout.fillWidth: !card.model.canRespond || card.model.cancelled }
                }
            }

            // The person's day.
            Rectangle {
                visible: card.model.showsDay
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                color: Theme.colors.rule
            }
            Rectangle {
                objectName: "inviteDayColumn"
                visible: card.model.showsDay
                Layout.preferredWidth: 150
                Layout.fillHeight: true
                color: Theme.alpha(Theme.colors.deep, 0.5)
                implicitHeight: dayColumn.implicitHeight + 20
                Accessible.role: Accessible.List
                Accessible.name: "Your day"
                Column {
                    id: dayColumn
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
                    spacing: 4
                    Label {
                        textFormat: Text.PlainText
                        text: "Your day"
                        font: Theme.tokenFont("sectionLabel")
                        color: Theme.colors.inkFaint
                    }
                    Label {
                        textFormat: Text.PlainText
                        visible: card.model.nothingElse
                        text: "Nothing else"
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        color: Theme.colors.inkFaint
                    }
                    Repeater {
                        model: card.model.dayRows
                        delegate: Rectangle {
                            required property var modelData
                            objectName: modelData.invite ? "inviteDayOwnRow" : "inviteDayRow"
                            width: dayColumn.width
                            implicitHeight: dayRow.implicitHeight + 2
                            radius: 4
                            color: modelData.invite ? Theme.colors.accentWash : "transparent"
                            Row {
                                id: dayRow
                                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter
                                          leftMargin: modelData.invite ? 3 : 0; rightMargin: modelData.invite ? 3 : 0 }
                                spacing: 4
                                Rectangle {
                                    width: 2.5
                                    height: 24
                                    radius: 1
                                    color: modelData.invite || modelData.color.length === 0 ? Theme.colors.accent : modelData.color
                                }
                                Column {
                                    width: dayRow.width - 6.5
                                    Label {
                                        textFormat: Text.PlainText
                                        text: modelData.time
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 10
                                        color: Theme.colors.inkFaint
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        width: parent.width
                                        text: modelData.title
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 11
                                        font.weight: modelData.invite ? Font.DemiBold : Font.Normal
                                        color: modelData.invite ? Theme.colors.accent : Theme.colors.ink
                                        elide: Text.ElideRight
                                        HoverHandler { id: rowHover }
                                        ToolTip.visible: rowHover.hovered && modelData.help.length > 0
                                        ToolTip.delay: 600
                                        ToolTip.text: modelData.help
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
