// The piles under an inbox: a bar with what waits in Reply Later, Set Aside and Waiting, which
// opens on hover or click into the list of those messages. Draws nothing while all are empty.
import QtQuick
import QtQuick.Controls
import Corvane.Kit
import Corvane.List

Item {
    id: stack
    required property PileStackModel model
    property bool reduceMotion: false
    property bool startExpanded: false
    property bool expanded: false
    readonly property bool open: expanded || startExpanded

    objectName: "pileStack"
    visible: model.shown
    implicitHeight: visible ? content.implicitHeight : 0

    Rectangle { anchors.fill: parent; color: Theme.colors.deep }

    HoverHandler {
        onHoveredChanged: if (!stack.startExpanded) stack.expanded = hovered
    }

    Column {
        id: content
        width: parent.width

        HairlineRule { width: parent.width }

        // The list, entering from the bottom edge with a fade.
        Item {
            id: listArea
            width: parent.width
            clip: true
            readonly property real fullHeight: Math.min(250, pileList.contentHeight)
            height: stack.open ? fullHeight : 0
            opacity: stack.open ? 1 : 0
            visible: height > 0
            Behavior on height { enabled: !stack.reduceMotion; NumberAnimation { duration: 380; easing.type: Easing.OutQuad } }
            Behavior on opacity { enabled: !stack.reduceMotion; NumberAnimation { duration: 380; easing.type: Easing.OutQuad } }

            Flickable {
                id: pileList
                objectName: "pileList"
                width: parent.width
                height: listArea.fullHeight
                anchors.bottom: parent.bottom
                contentHeight: sections.implicitHeight + 10
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: pileList.contentHeight > pileList.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

                Column {
                    id: sections
                    x: 16; y: 10
                    width: pileList.width - 32
                    spacing: 10
                    Repeater {
                        model: stack.model.sections
                        delegate: PileSection {
                            required property var modelData
                            width: sections.width
                            section: modelData
                            onOpenRow: (row) => stack.model.open(modelData.key, row)
                            onRemoveRow: (row) => stack.model.remove(modelData.key, row)
                        }
                    }
                }
            }
        }

        // The bar: one button across the strip.
        AbstractButton {
            id: bar
            objectName: "pileBar"
            width: parent.width
            implicitHeight: barRow.implicitHeight + 16
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            onClicked: stack.expanded = !stack.expanded
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Hover or click to open your piles"
            Accessible.role: Accessible.Button
            Accessible.name: stack.model.accessibleName
            background: Item {}
            contentItem: Item {
                Row {
                    id: barRow
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    readonly property real summaryRoom: bar.width - 32 - glyph.width - chevron.width - 2 * spacing

                    CardStackGlyph {
                        id: glyph
                        anchors.verticalCenter: parent.verticalCenter
                        fanned: stack.open
                        reduceMotion: stack.reduceMotion
                    }
                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        width: barRow.summaryRoom
                        height: Math.max(fullSummary.implicitHeight, compactSummary.implicitHeight)
                        readonly property bool fits: fullSummary.implicitWidth <= width
                        Row {
                            id: fullSummary
                            objectName: "pileSummaryFull"
                            visible: parent.fits
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            Repeater {
                                model: stack.model.groups
                                delegate: Row {
                                    required property var modelData
                                    spacing: 4
                                    Label {
                                        anchors.baseline: count.baseline
                                        text: modelData.title
                                        textFormat: Text.PlainText
                                        font: Theme.stationery(12.5, Font.Medium)
                                        color: Theme.colors.ink
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        id: count
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: modelData.count
                                        font: Theme.font("caption", true)
                                        color: Theme.colors[modelData.tint]
                                    }
                                }
                            }
                        }
                        Row {
                            id: compactSummary
                            objectName: "pileSummaryCompact"
                            visible: !parent.fits
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            Repeater {
                                model: stack.model.groups
                                delegate: Row {
                                    required property var modelData
                                    spacing: 3
                                    KitSymbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        symbol: modelData.symbol
                                        size: 11
                                        color: Theme.colors.inkSoft
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: modelData.count
                                        font: Theme.font("caption", true)
                                        color: Theme.colors[modelData.tint]
                                    }
                                }
                            }
                        }
                    }
                    KitSymbol {
                        id: chevron
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "chevron.up"
                        size: 10
                        color: Theme.colors.inkFaint
                        rotation: stack.open ? 180 : 0
                        Behavior on rotation { enabled: !stack.reduceMotion; NumberAnimation { duration: 380; easing.type: Easing.OutQuad } }
                    }
                }
            }
        }
    }
}
