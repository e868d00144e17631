// What the reader column shows while no message is open. With an account: the front page, the
// greeting and the date, what waits on the person (Reply Later, due follow-ups), the snoozes
// returning today and the messages scheduled to send, and the people written to most. Without
// one: the welcome state. Every text comes from FrontPageModel; names and subjects are plain text.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.MainWindow

Item {
    id: page
    required property var store
    objectName: "emptyReaderView"

    FrontPageModel { id: front; store: page.store }
    Component.onCompleted: front.appeared()
    onVisibleChanged: if (visible) front.appeared()

    // Without an account.
    ColumnLayout {
        anchors.centerIn: parent
        visible: !front.hasAccounts
        spacing: 12
        KitSymbol {
            Layout.alignment: Qt.AlignHCenter
            symbol: "envelope"
            size: 30
            color: Theme.colors.inkFaint
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            Accessible.ignored: true
        }
        Label {
            objectName: "welcomeTitle"
            Layout.alignment: Qt.AlignHCenter
            text: "Welcome to Corvane"
            font: Theme.font("title2")
            color: Theme.colors.ink
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Add an account to get started."
            font: Theme.font("subheadline")
            color: Theme.colors.inkSoft
        }
        InkButton {
            objectName: "welcomeAddAccount"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            prominent: true
            text: "Add Account\u2026"
            onClicked: front.addAccount()
        }
    }

    // The front page.
    ScrollView {
        id: scroller
        anchors { fill: parent; bottomMargin: footer.height }
        visible: front.hasAccounts
        clip: true
        contentWidth: availableWidth
        Item {
            width: scroller.availableWidth
            implicitHeight: column.implicitHeight + 56 + 24
            ColumnLayout {
                id: column
                x: Math.max(40, (parent.width - 520) / 2)
                y: 56
                width: Math.min(520, parent.width - 80)
                spacing: 28

                ColumnLayout {
                    spacing: 4
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Heading
                    Accessible.name: front.dateLine + ", " + front.greeting
                    Label {
                        objectName: "frontPageDate"
                        text: front.dateLine
                        textFormat: Text.PlainText
                        font: Theme.tokenFont("sectionLabel")
                        color: Theme.colors.inkFaint
                    }
                    Label {
                        objectName: "frontPageGreeting"
                        Layout.fillWidth: true
                        text: front.greeting
                        textFormat: Text.PlainText
                        font: Theme.font("largeTitle")
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.colors.ink
                    }
                }

                // What waits on the person.
                ColumnLayout {
                    Layout.fillWidth: true
                    visible: front.waiting
                    spacing: 6
                    Label {
                        text: "Waiting on you"
                        font: Theme.tokenFont("sectionLabel")
                        color: Theme.colors.inkFaint
                        Accessible.role: Accessible.Heading
                    }
                    Column {
                        id: waitingRows
                        Layout.fillWidth: true
                        spacing: 0
                        Repeater {
                            model: front.replyLater
                            delegate: FrontPageRow {
                                required property var modelData
                                required property int index
                                objectName: "replyLaterRow"
                                width: waitingRows.width
                                symbol: "arrowshape.turn.up.left.circle"
                                tint: Theme.colors.replyLater
                                title: modelData.title
                                detail: modelData.detail
                                acts: true
                                onActivated: front.openReplyLater(index)
                            }
                        }
                        Label {
                            objectName: "replyLaterMore"
                            visible: text.length > 0
                            width: waitingRows.width
                            leftPadding: 32
                            topPadding: 6
                            bottomPadding: 6
                            text: front.replyLaterMore
                            textFormat: Text.PlainText
                            font: Theme.font("subheadline")
                            color: Theme.colors.inkFaint
                        }
                        Repeater {
                            model: front.followUps
                            delegate: FrontPageRow {
                                required property var modelData
                                objectName: "followUpRow"
                                width: waitingRows.width
                                symbol: "bell"
                                tint: Theme.colors.alert
                                title: modelData.title
                                detail: modelData.detail
                            }
                        }
                        Label {
                            objectName: "followUpsMore"
                            visible: text.length > 0
                            width: waitingRows.width
                            leftPadding: 32
                            topPadding: 6
                            bottomPadding: 6
                            text: front.followUpsMore
                            textFormat: Text.PlainText
                            font: Theme.font("subheadline")
                            color: Theme.colors.inkFaint
                        }
                    }
                }

                // Snoozes back today and messages waiting to be sent.
                Flow {
                    Layout.fillWidth: true
                    visible: front.snoozeChip.length > 0 || front.scheduledChip.length > 0
                    spacing: 8
                    PaperChip {
                        objectName: "snoozeChip"
                        visible: front.snoozeChip.length > 0
                        text: front.snoozeChip
                        symbol: "moon.zzz"
                        tint: Theme.colors.snoozed
                    }
                    PaperChip {
                        objectName: "scheduledChip"
                        visible: front.scheduledChip.length > 0
                        text: front.scheduledChip
                        symbol: "paperplane"
                        tint: Theme.colors.accent
                        ToolTip.visible: scheduledHover.hovered
                        ToolTip.text: "Show the Outbox"
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        Accessible.onPressAction: front.showOutbox()
                        HoverHandler { id: scheduledHover; cursorShape: Qt.PointingHandCursor }
                        TapHandler { onTapped: front.showOutbox() }
                    }
                }

                ColumnLayout {
                    visible: front.nothingWaiting
                    spacing: 16
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    InkHorizon { ink: Theme.colors.inkFaint }
                    Label {
                        objectName: "nothingWaiting"
                        text: "Nothing is waiting on you."
                        font: Theme.stationery(16)
                        color: Theme.colors.inkSoft
                    }
                }

                // The people written to most.
                ColumnLayout {
                    Layout.fillWidth: true
                    visible: front.writeTo.length > 0
                    spacing: 10
                    Label {
                        text: "Write to"
                        font: Theme.tokenFont("sectionLabel")
                        color: Theme.colors.inkFaint
                        Accessible.role: Accessible.Heading
                    }
                    Flickable {
                        Layout.fillWidth: true
                        Layout.preferredHeight: people.implicitHeight
                        contentWidth: people.implicitWidth
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        Row {
                            id: people
                            spacing: 16
                            Repeater {
                                model: front.writeTo
                                delegate: Item {
                                    id: person
                                    required property var modelData
                                    required property int index
                                    objectName: "writeToPerson"
                                    width: 64
                                    height: personColumn.implicitHeight
                                    Accessible.role: Accessible.Button
                                    Accessible.name: modelData.accessibleName
                                    Accessible.onPressAction: appWindows.openCompose(front.writeToFields(index))
                                    ToolTip.visible: personHover.hovered
                                    ToolTip.delay: 600
                                    ToolTip.text: modelData.tooltip
                                    HoverHandler { id: personHover; cursorShape: Qt.PointingHandCursor }
                                    TapHandler { onTapped: appWindows.openCompose(front.writeToFields(person.index)) }
                                    Column {
                                        id: personColumn
                                        width: parent.width
                                        spacing: 6
                                        Avatar {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            name: person.modelData.name
                                            size: 40
                                        }
                                        Label {
                                            objectName: "writeToCaption"
                                            width: parent.width
                                            horizontalAlignment: Text.AlignHCenter
                                            text: person.modelData.caption
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font: Theme.font("subheadline")
                                            color: Theme.colors.inkSoft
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

    Label {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: front.hasAccounts
        horizontalAlignment: Text.AlignHCenter
        bottomPadding: 16
        text: "Ctrl+K for everything"
        font: Theme.font("subheadline")
        color: Theme.colors.inkFaint
    }
}
