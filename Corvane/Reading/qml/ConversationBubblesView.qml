// A conversation as chat bubbles: the user's own messages on the right, everybody else's on the
// left beside an avatar and under the sender's name, a day line above each new day. Display only:
// the text can be selected and copied, nothing else happens on a bubble. Starts at the newest.
import QtQuick
import QtQuick.Controls
import Corvane.Kit
import Corvane.Reading

Rectangle {
    id: bubblesView
    required property var reader
    color: Theme.colors.page

    ConversationBubblesModel {
        id: bubbles
        reader: bubblesView.reader
        onOpened: bubblesView.startAtNewest()
    }

    // The column starts at its end once it has its size and bubbles.
    property bool pendingStart: true
    function startAtNewest() { pendingStart = true; tryStart() }
    function tryStart() {
        if (!pendingStart || bubbleList.height <= 0 || bubbles.count === 0) return
        pendingStart = false
        startTimer.restart()
    }
    // After the list's first layout pass: positioning before it is undone by the pass.
    Timer {
        id: startTimer
        interval: 30
        onTriggered: bubbleList.positionViewAtEnd()
    }
    Component.onCompleted: tryStart()

    ListView {
        id: bubbleList
        objectName: "bubbleList"
        anchors.fill: parent
        model: bubbles
        spacing: 10
        topMargin: 16
        bottomMargin: 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        onHeightChanged: bubblesView.tryStart()
        onCountChanged: bubblesView.tryStart()

        delegate: Column {
            id: bubbleRow
            required property var model
            x: 20
            width: bubbleList.width - 40
            spacing: 6

            Label {
                textFormat: Text.PlainText
                objectName: "bubbleDay"
                visible: bubbleRow.model.dayText.length > 0
                width: parent.width
                topPadding: 6
                horizontalAlignment: Text.AlignHCenter
                text: bubbleRow.model.dayText
                color: Theme.colors.inkFaint
                font: Theme.tokenFont("sectionLabel")
            }
            Item {
                width: parent.width
                height: Math.max(column.height, bubbleRow.model.mine ? 0 : avatar.height)
                Accessible.role: Accessible.StaticText
                Accessible.name: (bubbleRow.model.mine ? "" : bubbleRow.model.sender + ", ") + bubbleRow.model.bubbleText + ", " + bubbleRow.model.timeText

                Avatar {
                    id: avatar
                    visible: !bubbleRow.model.mine
                    anchors.bottom: parent.bottom
                    name: bubbleRow.model.sender
                    ring: bubbleRow.model.colorIndex >= 0 ? Blocks.accountColor(bubbleRow.model.colorIndex, Theme.dark) : undefined
                    size: 26
                }
                Column {
                    id: column
                    // The far side keeps 60 free; the text wraps within the rest.
                    readonly property real room: parent.width - 60 - (bubbleRow.model.mine ? 0 : avatar.width + 8)
                    x: bubbleRow.model.mine ? parent.width - width : avatar.width + 8
                    width: Math.min(room, Math.max(bubbleRow.model.mine ? 0 : senderLabel.implicitWidth,
                                                   measure.implicitWidth + 24, chipRow.implicitWidth, timeLabel.implicitWidth))
                    spacing: 4
                    Label {
                        textFormat: Text.PlainText
                        id: senderLabel
                        objectName: "bubbleSender"
                        visible: !bubbleRow.model.mine
                        text: bubbleRow.model.sender
                        color: Theme.colors.inkSoft
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                    }
                    Rectangle {
                        id: bubble
                        anchors.right: bubbleRow.model.mine ? parent.right : undefined
                        width: Math.min(column.room, measure.implicitWidth + 24)
                        height: bubbleText.implicitHeight + 16
                        radius: 14
                        color: bubbleRow.model.mine ? Theme.colors.accentWash : Theme.colors.card
                        border.width: bubbleRow.model.mine ? 0 : 0.75
                        border.color: Theme.colors.rule
                        Text {
                            id: measure
                            visible: false
                            text: bubbleRow.model.bubbleText
                            font: bubbleText.font
                            textFormat: Text.PlainText
                        }
                        ReadOnlyText {
                            id: bubbleText
                            objectName: "bubbleText"
                            x: 12; y: 8
                            width: bubble.width - 24
                            text: bubbleRow.model.bubbleText
                            color: Theme.colors.ink
                            selectionColor: Theme.colors.selection
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                    }
                    Row {
                        id: chipRow
                        anchors.right: bubbleRow.model.mine ? parent.right : undefined
                        visible: bubbleRow.model.chips.length > 0
                        spacing: 4
                        Repeater {
                            model: bubbleRow.model.chips
                            PaperChip {
                                required property string modelData
                                text: modelData
                                symbol: "paperclip"
                                tint: Theme.colors.inkSoft
                            }
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        id: timeLabel
                        objectName: "bubbleTime"
                        anchors.right: bubbleRow.model.mine ? parent.right : undefined
                        text: bubbleRow.model.timeText
                        color: Theme.colors.inkFaint
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                    }
                }
            }
        }
    }
}
