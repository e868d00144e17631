// Each sender is a SenderCard.
// The Screener page in the main window's middle column: first-time senders with up to three of
// their messages and the three decisions, the note while screening is off, or the all-clear. The
// cards and every text come from ScreenerModel; this file only lays them out.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.MainWindow

Rectangle {
    id: page
    required property var store
    objectName: "screenerView"
    color: Theme.colors.page
    readonly property alias windowTitle: screener.windowTitle

    ScreenerModel { id: screener; store: page.store }

    ListView {
        id: cards
        objectName: "screenerCards"
        anchors.fill: parent
        clip: true
        model: screener.body === "waiting" ? screener : null
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        // A decided card fades and slides away; the cards below close the gap with a spring.
        remove: Transition {
            enabled: !Theme.reduceMotion
            ParallelAnimation {
                NumberAnimation { property: "opacity"; to: 0; duration: 220 }
                NumberAnimation { property: "x"; to: -40; duration: 220; easing.type: Easing.OutCubic }
            }
        }
        add: Transition {
            enabled: !Theme.reduceMotion
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220 }
        }
        displaced: Transition {
            enabled: !Theme.reduceMotion
            SpringAnimation { property: "y"; spring: 4; damping: 0.4; epsilon: 0.25 }
        }

        header: Column {
            width: cards.width
            Item {
                width: parent.width
                height: heading.implicitHeight
                Column {
                    id: heading
                    x: 20
                    width: parent.width - 40
                    topPadding: 20
                    bottomPadding: 12
                    spacing: 6
                    Text {
                        objectName: "screenerTitle"
                        text: "The Screener"
                        font: Theme.font("largeTitle")
                        color: Theme.colors.ink
                    }
                    Text {
                        width: parent.width
                        text: "First-time senders wait here. Decide once and Corvane remembers — on this computer only."
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.colors.inkSoft
                        wrapMode: Text.Wrap
                    }
                }
                HairlineRule {
                    anchors.bottom: parent.bottom
                    width: parent.width
                }
            }
            // Screening is off.
            Column {
                visible: screener.body === "off"
                x: 20
                width: parent.width - 40
                topPadding: 20
                bottomPadding: 20
                spacing: 10
                Text {
                    objectName: "screenerOffText"
                    width: parent.width
                    text: "The Screener is off, so everyone lands in your inbox."
                    font: Theme.stationery(15)
                    color: Theme.colors.ink
                    wrapMode: Text.Wrap
                }
                InkButton {
                    objectName: "screenerTurnOn"
                    prominent: true
                    text: "Turn On the Screener"
                    onClicked: screener.turnOn()
                }
                Text {
                    width: parent.width
                    text: "Mail you already have is never screened; only new senders from now on."
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Theme.colors.inkFaint
                    wrapMode: Text.Wrap
                }
            }
            // Screening is on and nobody waits.
            Column {
                visible: screener.body === "nobody"
                width: parent.width
                topPadding: 60
                spacing: 8
                KitSymbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "checkmark.seal"
                    size: 28
                    color: Theme.colors.success
                }
                Text {
                    objectName: "screenerNobody"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Nobody new is waiting."
                    font: Theme.stationery(16)
                    color: Theme.colors.inkSoft
                }
            }
        }

        delegate: Rectangle {
            id: card
            required property int index
            required property string cardId
            required property string displayName
            required property string email
            required property int ringIndex
            required property var lines
            required property string moreText
            required property bool selected
            required property string accessibleName
            objectName: "screenerCard"
            width: cards.width
            height: content.implicitHeight + 32
            color: selected ? Theme.alpha(Theme.colors.selection, 0.5) : "transparent"
            Accessible.role: Accessible.Grouping
            Accessible.name: accessibleName

            RowLayout {
                id: content
                x: 20
                y: 16
                width: parent.width - 40
                spacing: 12
                Avatar {
                    Layout.alignment: Qt.AlignTop
                    name: card.displayName
                    email: card.email
                    size: 38
                    ring: card.ringIndex >= 0 ? Blocks.accountColor(card.ringIndex, Theme.dark) : undefined
                    PeopleCardButton { anchors.fill: parent; store: page.store; address: card.email; name: card.displayName }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            textFormat: Text.PlainText
                            objectName: "screenerSenderName"
                            text: card.displayName
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Theme.colors.ink
                            elide: Text.ElideRight
                            Layout.maximumWidth: parent.width * 0.6
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "screenerSenderEmail"
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignBaseline
                            text: card.email
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            color: Theme.colors.inkFaint
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            HoverHandler { id: emailHover }
                            ToolTip.visible: emailHover.hovered
                            ToolTip.delay: 600
                            ToolTip.text: card.email
                        }
                    }
                    Repeater {
                        model: card.lines
                        delegate: AbstractButton {
                            id: line
                            required property var modelData
                            objectName: "screenerMessage"
                            Layout.fillWidth: true
                            hoverEnabled: true
                            implicitHeight: lineRow.implicitHeight
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: "Preview this message"
                            onClicked: screener.preview(modelData.messageId)
                            contentItem: Item {}
                            RowLayout {
                                id: lineRow
                                width: parent.width
                                spacing: 6
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "screenerMessageSubject"
                                    Layout.maximumWidth: lineRow.width - lineDate.implicitWidth - 6
                                    text: line.modelData.subject
                                    font: Theme.stationery(14, line.modelData.selected ? 600 : 400)
                                    color: line.hovered ? Theme.colors.accent : Theme.colors.ink
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    id: lineDate
                                    Layout.alignment: Qt.AlignBaseline
                                    text: line.modelData.dateText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 10
                                    color: Theme.colors.inkFaint
                                }
                                Item { Layout.fillWidth: true }
                            }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "screenerMore"
                        visible: card.moreText.length > 0
                        text: card.moreText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        color: Theme.colors.inkFaint
                    }
                    RowLayout {
                        Layout.topMargin: 2
                        spacing: 6
                        Repeater {
                            model: [
                                { title: "Allow", symbol: "checkmark", prominent: true, decision: "allowed",
                                  help: "Let their mail into your inbox" },
                                { title: "Promotions", symbol: "tag", prominent: false, decision: "promotions",
                                  help: "Let it in, but always under Promotions" },
                                { title: "Block", symbol: "hand.raised", prominent: false, decision: "blocked",
                                  help: "Hide their mail in Blocked (nothing is deleted on the server)" }
                            ]
                            delegate: InkButton {
                                id: decisionButton
                                required property var modelData
                                objectName: "screenerDecision"
                                text: modelData.title
                                prominent: modelData.prominent
                                ToolTip.visible: hovered
                                ToolTip.delay: 600
                                ToolTip.text: modelData.help
                                contentItem: Row {
                                    spacing: 4
                                    KitSymbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        symbol: decisionButton.modelData.symbol
                                        size: 12
                                        color: decisionButton.prominent ? "white" : Theme.colors.accent
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        objectName: "screenerDecisionTitle"
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: decisionButton.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 12
                                        font.weight: decisionButton.prominent ? Font.DemiBold : Font.Medium
                                        color: decisionButton.prominent ? "white" : Theme.colors.accent
                                    }
                                }
                                onClicked: screener.decide(card.cardId, modelData.decision)
                            }
                        }
                    }
                }
            }
            HairlineRule {
                anchors.bottom: parent.bottom
                x: 62
                width: parent.width - 62
            }
        }
    }

    // The decision's toast, with Undo that brings the card back.
    Rectangle {
        objectName: "screenerToast"
        visible: screener.toastText.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(parent.width - 32, toastRow.implicitWidth + 28)
        height: toastRow.implicitHeight + 16
        radius: Math.min(height / 2, 16)
        color: Theme.colors.card
        border.color: Theme.colors.rule
        border.width: 1
        RowLayout {
            id: toastRow
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 28)
            spacing: 8
            KitSymbol {
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                symbol: screener.toastSymbol
                size: 14
                color: Theme.colors.accent
            }
            Text {
                textFormat: Text.PlainText
                objectName: "screenerToastText"
                Layout.fillWidth: true
                text: screener.toastText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.colors.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            InkButton {
                objectName: "screenerToastUndo"
                visible: screener.toastCanUndo
                text: "Undo"
                onClicked: screener.undoToast()
            }
        }
    }
}
