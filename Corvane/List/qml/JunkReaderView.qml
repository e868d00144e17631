import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// A message in Junk, read safely: plain text only, nothing loaded, no live links, attachments
// only counted. The bar on top says so and offers the two ways out. The model decides every text;
// this file lays out and binds.
Rectangle {
    id: junkReader
    required property var store
    readonly property alias applies: junk.applies
    objectName: "junkReader"
    color: Theme.colors.page

    JunkReaderModel { id: junk; store: junkReader.store }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "junkBar"
            Layout.fillWidth: true
            implicitHeight: barRow.implicitHeight + 16
            color: Theme.colors.deep
            RowLayout {
                id: barRow
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                spacing: 10
                KitSymbol { symbol: "xmark.bin.fill"; size: 14; color: Theme.colors.alert }
                Label {
                    objectName: "junkBarText"
                    text: "Junk is shown as plain text. Images and links stay off."
                    font.pixelSize: 12
                    color: Theme.colors.inkSoft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.fillWidth: true
                    Layout.minimumWidth: 8
                }
                Button {
                    objectName: "notJunkButton"
                    text: "Not Junk"
                    icon.source: "image://symbol/checkmark.shield"
                    icon.color: Theme.colors.ink
                    font.pixelSize: 12
                    ToolTip.visible: hovered
                    ToolTip.text: "Move to Inbox and let this sender in (!)"
                    onClicked: junk.notJunk()
                }
                Button {
                    objectName: "junkDeleteButton"
                    text: "Delete"
                    icon.source: "image://symbol/trash"
                    icon.color: Theme.colors.alert
                    palette.buttonText: Theme.colors.alert
                    font.pixelSize: 12
                    ToolTip.visible: hovered
                    ToolTip.text: junk.deleteTooltip
                    onClicked: junk.deleteMessage()
                }
            }
        }
        HairlineRule { Layout.fillWidth: true }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            TandrelEmptyState {
                anchors.centerIn: parent
                visible: !junk.hasMessage
                systemImage: "xmark.bin"
                title: "No Message Selected"
            }

            // The message's head, its body a block at a time (only the blocks on screen are laid
            // out, whatever the body's size), and its attachments' note.
            PlainBlockList {
                id: scroller
                anchors.fill: parent
                visible: junk.hasMessage
                model: junk.bodyBlocks
                // The column keeps a reading width and stays at the left on a wide window.
                readonly property real columnWidth: Math.min(width, 720) - 56
                header: Item {
                    width: scroller.width
                    height: messageColumn.implicitHeight + 20 + 12
                    ColumnLayout {
                        id: messageColumn
                        x: 28
                        y: 20
                        width: scroller.columnWidth
                        spacing: 12
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            TextEdit {
                                objectName: "junkSubject"
                                Layout.fillWidth: true
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                textFormat: TextEdit.PlainText
                                text: junk.subject
                                font: Theme.stationery(20 * junk.zoom, Font.DemiBold)
                                color: Theme.colors.ink
                                selectionColor: Theme.colors.selection
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 6
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "junkSenderName"
                                    text: junk.senderName
                                    font.pixelSize: Math.round(12 * junk.zoom)
                                    font.weight: Font.Medium
                                    color: Theme.colors.ink
                                }
                                TextEdit {
                                    objectName: "junkSenderAddress"
                                    visible: junk.senderAddress.length > 0
                                    readOnly: true
                                    selectByMouse: true
                                    textFormat: TextEdit.PlainText
                                    text: junk.senderAddress
                                    font.pixelSize: Math.round(12 * junk.zoom)
                                    color: Theme.colors.inkSoft
                                    selectionColor: Theme.colors.selection
                                }
                                Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "junkDate"
                                    text: junk.date
                                    font.pixelSize: Math.round(11 * junk.zoom)
                                    color: Theme.colors.inkSoft
                                }
                            }
                        }
                        HairlineRule { Layout.fillWidth: true }

                        BusyIndicator {
                            visible: junk.loading
                            running: junk.loading
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 24
                            implicitWidth: 24
                            implicitHeight: 24
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: junk.error.length > 0
                            text: junk.error
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                            font.pixelSize: 12
                            color: Theme.colors.alert
                        }
                    }
                }
                // Plain text, shown as written: no link is detected or followed.
                delegate: Item {
                    id: block
                    required property string text
                    width: ListView.view.width
                    height: junkBody.height
                    function selectBlock() { junkBody.selectAll() }
                    function deselectBlock() { if (junkBody.selectedText.length === junkBody.length) junkBody.deselect() }
                    Component.onCompleted: if (scroller.allSelected) selectBlock()
                    TextEdit {
                        id: junkBody
                        objectName: "junkBody"
                        visible: junk.hasBody
                        x: 28
                        width: scroller.columnWidth
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        text: block.text
                        font.pixelSize: Math.round(13 * junk.zoom)
                        color: Theme.colors.ink
                        selectionColor: Theme.colors.selection
                        Keys.onPressed: (event) => scroller.blockKey(event)
                        onSelectedTextChanged: scroller.blockSelected(junkBody)
                    }
                }
                footer: Item {
                    width: scroller.width
                    height: (junkAttachments.visible ? 12 + 8 + junkAttachments.height : 0) + 12 + 20
                    Row {
                        id: junkAttachments
                        objectName: "junkAttachments"
                        visible: junk.attachmentsNote.length > 0
                        x: 28
                        y: 12 + 8
                        spacing: 5
                        KitSymbol { anchors.verticalCenter: parent.verticalCenter; symbol: "paperclip"; size: 12; color: Theme.colors.inkSoft }
                        Label { textFormat: Text.PlainText; text: junk.attachmentsNote; font.pixelSize: 11; color: Theme.colors.inkSoft }
                    }
                }
            }
        }
    }
}
