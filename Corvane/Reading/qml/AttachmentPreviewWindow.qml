// The app's own preview in place of the system panel (QLPreviewPanel); its model is the panel's
// data source and delegate (QLPreviewPanelDataSource, QLPreviewPanelDelegate).
// The attachment preview: one attachment of a message at a time, an image fitted to the window,
// a PDF's pages to scroll, plain text, or for any other file its symbol, name and size. The top
// bar names the file with its place among the message's attachments and offers Open and Save;
// Left and Right step through them, Space or Escape closes. Everything shown comes from
// AttachmentPreview; names and text from mail are plain text.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Reading

ThemedWindow {
    id: window
    objectName: "attachmentPreviewWindow"
    title: AttachmentPreview.name.length > 0 ? AttachmentPreview.name : "Preview"
    width: 820
    height: 680
    minimumWidth: 420
    minimumHeight: 320
    color: Theme.colors.page
    visible: AttachmentPreview.shown
    onClosing: AttachmentPreview.close()

    Shortcut { sequences: ["Escape", "Space"]; onActivated: AttachmentPreview.close() }
    Shortcut { sequence: "Left"; enabled: AttachmentPreview.count > 1; onActivated: AttachmentPreview.step(-1) }
    Shortcut { sequence: "Right"; enabled: AttachmentPreview.count > 1; onActivated: AttachmentPreview.step(1) }

    function openFile() {
        if (!AttachmentPreview.open(false)) riskyDialog.open()
    }
    function saveFile() {
        pathField.text = AttachmentPreview.proposedSavePath()
        saveSheet.open()
    }

    // The bar: previous and next, the name with its place and size, Open and Save.
    Rectangle {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        color: Theme.colors.card
        HairlineEdge { edge: "bottom"; inset: 0 }
        RowLayout {
            anchors { fill: parent; leftMargin: 12; rightMargin: 12 }
            spacing: 8
            QuietIconButton {
                objectName: "previewPrevious"
                visible: AttachmentPreview.count > 1
                symbol: "chevron.left"
                text: "Previous attachment"
                tooltip: "Previous attachment (Left)"
                onClicked: AttachmentPreview.step(-1)
            }
            QuietIconButton {
                objectName: "previewNext"
                visible: AttachmentPreview.count > 1
                symbol: "chevron.right"
                text: "Next attachment"
                tooltip: "Next attachment (Right)"
                onClicked: AttachmentPreview.step(1)
            }
            KitSymbol {
                symbol: Blocks.fileSymbol(AttachmentPreview.name)
                size: 18
                color: Theme.colors.inkSoft
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    objectName: "previewName"
                    Layout.fillWidth: true
                    text: AttachmentPreview.name
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font: Theme.font("headline")
                    color: Theme.colors.ink
                }
                Label {
                    objectName: "previewDetail"
                    Layout.fillWidth: true
                    text: AttachmentPreview.position.length > 0
                          ? AttachmentPreview.position + " \u00B7 " + Blocks.byteCount(AttachmentPreview.byteCount)
                          : Blocks.byteCount(AttachmentPreview.byteCount)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font("subheadline")
                    color: Theme.colors.inkSoft
                }
            }
            TandrelButton {
                objectName: "previewOpen"
                kind: "quiet"
                text: AttachmentPreview.openTitle
                onClicked: window.openFile()
            }
            TandrelButton {
                objectName: "previewSave"
                text: "Save\u2026"
                onClicked: window.saveFile()
            }
        }
    }

    Item {
        id: stage
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: statusLine.visible ? statusLine.top : parent.bottom }

        Image {
            objectName: "previewImage"
            anchors { fill: parent; margins: 16 }
            visible: AttachmentPreview.kind === "image"
            source: visible ? AttachmentPreview.url : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            autoTransform: true
            smooth: true
            mipmap: true
        }

        // PDF pages, scrolled through, as the pictures the model draws of them; made only while a
        // PDF is on show.
        Loader {
            anchors.fill: parent
            active: AttachmentPreview.kind === "pdf"
            sourceComponent: Rectangle {
                color: Theme.colors.deep
                ListView {
                    id: pages
                    objectName: "previewPdf"
                    anchors.fill: parent
                    clip: true
                    spacing: 12
                    topMargin: 16
                    bottomMargin: 16
                    model: AttachmentPreview.pdfPages
                    ScrollBar.vertical: ScrollBar {}
                    delegate: Image {
                        objectName: "previewPdfPage" + index
                        required property url modelData
                        required property int index
                        x: 16
                        width: pages.width - 32
                        height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : width * 1.294
                        source: modelData
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        smooth: true
                        mipmap: true
                    }
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    running: AttachmentPreview.pdfDrawing && AttachmentPreview.pdfPages.length === 0
                    visible: running
                }
                Label {
                    objectName: "previewPdfStatus"
                    anchors.centerIn: parent
                    visible: AttachmentPreview.pdfFailed
                    text: "This PDF can't be shown."
                    textFormat: Text.PlainText
                    color: Theme.colors.inkSoft
                }
            }
        }

        ScrollView {
            anchors.fill: parent
            visible: AttachmentPreview.kind === "text"
            clip: true
            // The text wraps at the view's width: its width follows the view, not its own.
            contentWidth: availableWidth
            TextArea {
                objectName: "previewText"
                text: parent.visible ? AttachmentPreview.text : ""
                textFormat: TextEdit.PlainText
                readOnly: true
                // The file's text, heard by the file's name as the keys come to it.
                Accessible.name: AttachmentPreview.name
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font.family: Theme.monoFamily
                font.pixelSize: 13
                color: Theme.colors.ink
                leftPadding: 20
                rightPadding: 20
                topPadding: 16
                bottomPadding: 16
                background: Rectangle { color: Theme.colors.page }
            }
        }

        // Any other file: what it is, and the ways to use it.
        ColumnLayout {
            anchors.centerIn: parent
            visible: AttachmentPreview.kind === "other" || AttachmentPreview.kind === "failed"
            spacing: 10
            width: Math.min(parent.width - 48, 420)
            KitSymbol {
                Layout.alignment: Qt.AlignHCenter
                symbol: AttachmentPreview.risky ? "exclamationmark.triangle" : Blocks.fileSymbol(AttachmentPreview.name)
                size: 48
                color: AttachmentPreview.risky ? Theme.colors.alert : Theme.colors.inkSoft
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
            }
            Label {
                objectName: "previewOtherName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: AttachmentPreview.name
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                font: Theme.font("title3")
                color: Theme.colors.ink
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: AttachmentPreview.kind === "failed" ? AttachmentPreview.status
                      : AttachmentPreview.program ? "An app, installer or script. Save it to look at it in its own time."
                      : "There's no preview for this kind of file."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.colors.inkSoft
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            running: AttachmentPreview.kind === "loading"
            visible: running
        }
    }

    Label {
        id: statusLine
        objectName: "previewStatus"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        // Its height is the text's with the padding; one set from implicitHeight loops through the elided layout.
        visible: text.length > 0 && AttachmentPreview.kind !== "failed"
        leftPadding: 16
        topPadding: 6
        bottomPadding: 12
        text: AttachmentPreview.status
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        color: Theme.colors.inkSoft
        font: Theme.font("subheadline")
    }

    // The risky-file question before another program opens the file; a program is only saved.
    Dialog {
        id: riskyDialog
        objectName: "previewRiskyDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: Math.min(440, window.width - 40)
        padding: 16
        background: Rectangle {
            radius: 10
            color: Theme.colors.card
            border.color: Theme.colors.rule
            border.width: 1
        }
        title: AttachmentPreview.riskyTitle
        header: Label {
            text: riskyDialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            TypeStyle.token: "sheetTitle"
            color: Theme.colors.ink
            leftPadding: 16
            rightPadding: 16
            topPadding: 16
        }
        contentItem: RowLayout {
            spacing: 12
            KitSymbol { Layout.alignment: Qt.AlignTop; symbol: "exclamationmark.triangle"; color: Theme.colors.alert; size: 28; Layout.preferredWidth: 28; Layout.preferredHeight: 28 }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: AttachmentPreview.riskyText()
                wrapMode: Text.Wrap
                color: Theme.colors.ink
            }
        }
        footer: DialogButtonBox {
            background: Item {}
            TandrelButton { objectName: "previewRiskyCancel"; kind: "quiet"; text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            TandrelButton {
                objectName: "previewRiskyOpen"
                visible: !AttachmentPreview.program
                kind: "quiet"
                text: "Open Anyway"
                onClicked: { riskyDialog.close(); AttachmentPreview.open(true) }
            }
            TandrelButton { objectName: "previewRiskySave"; text: "Save\u2026"; onClicked: { riskyDialog.close(); window.saveFile() } }
        }
    }

    // Where Save writes the file.
    Dialog {
        id: saveSheet
        objectName: "previewSaveSheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: Math.min(480, window.width - 40)
        padding: 16
        background: Rectangle {
            radius: 10
            color: Theme.colors.card
            border.color: Theme.colors.rule
            border.width: 1
        }
        title: "Save Attachment"
        header: Label {
            text: saveSheet.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            TypeStyle.token: "sheetTitle"
            color: Theme.colors.ink
            leftPadding: 16
            rightPadding: 16
            topPadding: 16
        }
        contentItem: TextField {
            id: pathField
            objectName: "previewSavePath"
            selectByMouse: true
            Accessible.name: "File"
            onAccepted: { saveSheet.close(); AttachmentPreview.save(text) }
        }
        footer: DialogButtonBox {
            background: Item {}
            TandrelButton { kind: "quiet"; text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            TandrelButton { objectName: "previewSaveConfirm"; text: "Save"; onClicked: { saveSheet.close(); AttachmentPreview.save(pathField.text) } }
        }
    }
}
