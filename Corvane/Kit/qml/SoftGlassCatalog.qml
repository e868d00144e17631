// The soft-glass components on one scrolling page, each demo under a caption naming the call that
// made it: the chat panel with its input dock, the buttons, the segmented control, a glass bar,
// three cards and the appearing panel. A review aid: nothing of the app opens it.
import QtQuick
import QtQuick.Controls
import Corvane.Kit

ScrollView {
    id: page
    objectName: "softGlassCatalog"
    readonly property var demo: demoState
    readonly property var sample: demo.sample
    readonly property color gray: sample.placeholderGray

    implicitWidth: sample.minimumWidth
    implicitHeight: sample.minimumHeight
    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
    background: Rectangle { objectName: "catalogBackground"; color: page.demo.background(Theme.dark) }

    SoftGlassCatalogState { id: demoState }

    component Caption: Text {
        objectName: "catalogCaption"
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.Medium
        color: Theme.tokens.textSecondary
    }
    component CatalogText: Text {
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        color: Theme.tokens.text
    }
    component Section: Column {
        property alias caption: captionText.text
        spacing: 8
        Caption { id: captionText }
    }

    Column {
        x: 32
        y: 32
        width: page.availableWidth - 64
        spacing: 24
        bottomPadding: 32

        Section {
            caption: page.demo.captions[0]
            SoftGlassPanel {
                objectName: "chatPanel"
                radius: 28
                elevation: "floating"
                horizontalPadding: 12
                verticalPadding: 12
                Column {
                    width: 344 - 24
                    spacing: 12
                    Row {
                        width: parent.width
                        spacing: 10
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 28; height: 28; radius: 14
                            color: Qt.rgba(page.gray.r, page.gray.g, page.gray.b, 0.4)
                        }
                        Column {
                            id: who
                            anchors.verticalCenter: parent.verticalCenter
                            CatalogText { objectName: "contactName"; text: page.sample.contactName; font.pixelSize: 13; font.weight: Font.DemiBold }
                            Row {
                                spacing: 5
                                Rectangle {
                                    objectName: "presenceDot"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 6; height: 6; radius: 3
                                    color: SoftGlass.palette("positive", Theme.dark)
                                }
                                CatalogText { text: page.sample.contactStatus; font.pixelSize: 11; color: Theme.tokens.textSecondary }
                            }
                        }
                        Item { width: parent.width - 28 - who.width - 28 - 30; height: 1 }
                        SoftIconButton {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "arrow.up.left.and.arrow.down.right"
                            label: "Open window"
                        }
                    }
                    CatalogText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: page.sample.timeStamp
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.tokens.textTertiary
                    }
                    SoftGlassCard {
                        width: parent.width
                        radius: 20
                        padding: 0
                        Rectangle {
                            width: parent.width
                            height: 120
                            radius: 20
                            color: Qt.rgba(page.gray.r, page.gray.g, page.gray.b, 0.25)
                        }
                    }
                    SoftInputDock {
                        objectName: "inputDock"
                        width: parent.width
                        surface: "inset"
                        radius: 18
                        field: SoftDockTextField {
                            objectName: "dockField"
                            width: parent.width
                            text: page.demo.note
                            placeholderText: page.sample.notePlaceholder
                            onTextEdited: page.demo.note = text
                        }
                        leading: [
                            SoftIconButton { symbol: "waveform"; label: "Voice note" },
                            SoftIconButton { symbol: "record.circle"; label: "Record" },
                            SoftIconButton { symbol: "plus"; label: "Attach" },
                            SoftIconButton { symbol: "video"; label: "Video" }
                        ]
                        trailing: SoftCapsuleButton {
                            objectName: "dropButton"
                            text: "Drop"
                            prominence: "secondary"
                            keycap: page.sample.keycap
                        }
                    }
                }
            }
        }

        Section {
            caption: page.demo.captions[1]
            Row {
                spacing: 8
                SoftCapsuleButton { objectName: "primaryCapsule"; anchors.verticalCenter: parent.verticalCenter; text: "Primary" }
                SoftCapsuleButton { objectName: "accentCapsule"; anchors.verticalCenter: parent.verticalCenter; text: "Accent"; prominence: "accent" }
                SoftCapsuleButton {
                    objectName: "secondaryCapsule"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Drop"
                    prominence: "secondary"
                    keycap: page.sample.keycap
                }
                SoftCapsuleButton { objectName: "largeCapsule"; anchors.verticalCenter: parent.verticalCenter; text: "Large"; size: "large" }
                SoftCapsuleButton {
                    objectName: "disabledCapsule"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Disabled"
                    prominence: "secondary"
                    enabled: false
                }
                SoftIconButton {
                    objectName: "settingsIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "gearshape"
                    label: "Settings"
                }
                SoftIconButton {
                    objectName: "shareIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "square.and.arrow.up"
                    label: qsTr("Share")
                    showsHelp: false
                    cornerRadius: 8
                    showsRestingFill: true
                }
            }
        }

        Section {
            caption: page.demo.captions[2]
            SoftSegmented {
                objectName: "segmented"
                options: page.demo.segments
                selection: page.demo.segment
                onSelectionChanged: page.demo.segment = selection
            }
        }

        Section {
            caption: page.demo.captions[3]
            SoftGlassGroup {
                SoftGlassPanel {
                    objectName: "glassBar"
                    radius: 22
                    horizontalPadding: 8
                    verticalPadding: 6
                    Row {
                        spacing: 4
                        SoftIconButton { symbol: "rectangle.dashed"; label: "Area" }
                        SoftIconButton { symbol: "macwindow"; label: "Window" }
                        SoftIconButton { symbol: "display"; label: "Screen" }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 1
                            height: 16
                            color: Theme.tokens.separator
                        }
                        SoftCapsuleButton {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Capture"
                            prominence: "accent"
                            size: "small"
                        }
                    }
                }
            }
        }

        Section {
            caption: page.demo.captions[4]
            Row {
                spacing: 12
                Repeater {
                    model: page.sample.cardCount
                    SoftAppear {
                        required property int index
                        delay: page.demo.cardDelay(index)
                        SoftHover {
                            effect: "lift"
                            SoftGlassCard {
                                objectName: "softCard"
                                Column {
                                    width: 150
                                    spacing: 4
                                    CatalogText { objectName: "cardTitle"; text: page.demo.cardTitle(index); font.pixelSize: 13; font.weight: Font.DemiBold }
                                    CatalogText { text: "Hairline, tight shadow"; font.pixelSize: 11; color: Theme.tokens.textSecondary }
                                }
                            }
                        }
                    }
                }
            }
        }

        Section {
            caption: page.demo.captions[5]
            Column {
                height: 110
                spacing: 8
                SoftCapsuleButton {
                    objectName: "transitionButton"
                    text: page.demo.transitionButtonTitle
                    prominence: "secondary"
                    size: "small"
                    onClicked: page.demo.toggleCard()
                }
                SoftAppearTransition {
                    present: page.demo.showsCard
                    insertCurve: page.demo.cardCurve.type === "spring" ? page.demo.cardCurve : SoftGlass.curve("appear", false)
                    removeCurve: page.demo.cardCurve.type === "easeOut" ? page.demo.cardCurve : SoftGlass.curve("dismiss", false)
                    SoftGlassPanel {
                        objectName: "popoverPanel"
                        radius: 22
                        elevation: "floating"
                        horizontalPadding: 16
                        verticalPadding: 16
                        CatalogText { text: "Popover-like panel"; font.pixelSize: 13 }
                    }
                }
            }
        }
    }
}
