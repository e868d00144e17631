// Each attachment is one chip (AttachmentChip).
// The attachments under a message: a scrolling row of chips (a click previews the file in the
// app), a menu per chip (Quick Look; Open in its application, where a risky file asks first and a program is
// only offered for saving; Save), "Save All…" for two or more, and dragging a chip out hands over
// a private copy of the file.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Rectangle {
    id: bar
    objectName: "attachmentBar"
    required property var reader
    readonly property var chips: reader.attachments
    visible: chips.length > 0
    implicitHeight: visible ? 52 : 0
    color: Theme.colors.page
    Accessible.role: Accessible.Grouping
    Accessible.name: reader.attachmentsLabel
    HairlineEdge { edge: "top"; inset: 0 }

    function open(index) {
        if (!reader.openAttachment(index, false)) {
            riskyDialog.index = index
            riskyDialog.program = bar.chips[index].program
            riskyDialog.open()
        }
    }
    function save(index) {
        pathSheet.index = index
        pathSheet.title = "Save Attachment"
        pathField.text = reader.proposedAttachmentPath(index)
        pathSheet.open()
    }
    function saveAll() {
        pathSheet.index = -1
        pathSheet.title = reader.saveAllMessage()
        pathField.text = reader.proposedAttachmentPath(0).replace(/\/[^\/]*$/, "")
        pathSheet.open()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8
        ListView {
            id: chipList
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            leftMargin: 24
            spacing: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: bar.chips
            // Each chip is one element for a screen reader: pressed it previews, and it offers
            // Save and Open.
            delegate: Item {
                id: chipItem
                required property var modelData
                required property int index
                objectName: "attachmentChip" + index
                width: chip.implicitWidth
                height: chipList.height
                PaperAttachmentChip {
                    id: chip
                    anchors.verticalCenter: parent.verticalCenter
                    name: chipItem.modelData.name
                    byteCount: chipItem.modelData.byteCount
                    risky: chipItem.modelData.risky
                    style: "regular"
                    action: () => bar.reader.previewAttachment(chipItem.index)
                    accessibleActions: ["Save", "Open"]
                    onAccessibleActionChosen: (name) => name === "Save" ? bar.save(chipItem.index) : bar.open(chipItem.index)
                    ToolTip.visible: chipHover.hovered
                    ToolTip.text: chipItem.modelData.help
                    ToolTip.delay: 600
                    HoverHandler { id: chipHover }
                    TapHandler { acceptedButtons: Qt.RightButton; onTapped: chipMenu.popup() }
                    // Dragging out has the private copy written aside; the drag starts, while the
                    // chip is still held, once the copy is whole. Set, not bound: the drag takes
                    // the pointer from the handler as it starts.
                    DragHandler {
                        id: dragger
                        target: null
                        onActiveChanged: if (active) bar.reader.prepareDrag(chipItem.index)
                    }
                    Connections {
                        target: bar.reader
                        function onDragReady(index, url) {
                            if (index !== chipItem.index || !dragger.active) return
                            chip.Drag.mimeData = { "text/uri-list": url.toString() }
                            chip.Drag.active = true
                        }
                    }
                    Drag.onDragFinished: chip.Drag.active = false
                    Drag.dragType: Drag.Automatic
                    Drag.supportedActions: Qt.CopyAction
                }
                Menu {
                    id: chipMenu
                    MenuItem { text: Wording.localized("Quick Look"); onTriggered: bar.reader.previewAttachment(chipItem.index) }
                    MenuItem { text: chipItem.modelData.openTitle; onTriggered: bar.open(chipItem.index) }
                    MenuItem { text: "Save…"; onTriggered: bar.save(chipItem.index) }
                    MenuSeparator { visible: bar.chips.length >= 2 }
                    MenuItem { visible: bar.chips.length >= 2; height: visible ? implicitHeight : 0; text: "Save All…"; onTriggered: bar.saveAll() }
                }
            }
        }
        InkButton {
            objectName: "saveAllButton"
            visible: bar.chips.length >= 2
            Layout.rightMargin: 24
            text: "Save All…"
            ToolTip.visible: hovered
            ToolTip.text: "Save every attachment into a folder (nothing there is replaced)"
            onClicked: bar.saveAll()
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "attachmentStatus"
        anchors { right: parent.right; rightMargin: 24; bottom: parent.top; bottomMargin: 4 }
        visible: text.length > 0
        text: bar.reader.attachmentStatus
        color: Theme.colors.inkSoft
        font.family: Theme.fontFamily; font.pixelSize: 11
    }

    // Where Save writes the file, or the folder Save All fills.
    Popup {
        id: pathSheet
        objectName: "attachmentPathSheet"
        property int index: -1
        property string title
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 460
        padding: 18
        ColumnLayout {
            anchors.fill: parent
            spacing: 12
            Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: pathSheet.title; wrapMode: Text.Wrap; color: Theme.colors.ink; font.family: Theme.fontFamily; font.pixelSize: 15; font.weight: Font.DemiBold }
            TextField { id: pathField; objectName: "attachmentPathField"; Layout.fillWidth: true; selectByMouse: true; font.family: Theme.fontFamily }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                TandrelButton { kind: "quiet"; text: "Cancel"; onClicked: pathSheet.close() }
                TandrelButton {
                    objectName: "attachmentPathSave"
                    text: pathSheet.index < 0 ? "Save All" : "Save"
                    onClicked: {
                        if (pathSheet.index < 0) bar.reader.saveAllAttachments(pathField.text)
                        else bar.reader.saveAttachment(pathSheet.index, pathField.text)
                        pathSheet.close()
                    }
                }
            }
        }
    }
    Dialog {
        id: riskyDialog
        objectName: "riskyAttachmentDialog"
        property int index: -1
        property bool program: false
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 420
        title: bar.reader.riskyTitle(index)
        contentItem: RowLayout {
            spacing: 12
            KitSymbol { Layout.alignment: Qt.AlignTop; symbol: "exclamationmark.triangle"; color: Theme.colors.alert; size: 28; Layout.preferredWidth: 28; Layout.preferredHeight: 28 }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: bar.reader.riskyText()
                wrapMode: Text.Wrap
                color: Theme.colors.ink
                font.family: Theme.fontFamily
            }
        }
        footer: DialogButtonBox {
            TandrelButton { objectName: "riskyCancel"; kind: "quiet"; text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            TandrelButton { objectName: "riskyOpenAnyway"; visible: !riskyDialog.program; kind: "quiet"; text: "Open Anyway"; onClicked: { riskyDialog.close(); bar.reader.openAttachment(riskyDialog.index, true) } }
            TandrelButton { objectName: "riskySave"; text: "Save…"; onClicked: { riskyDialog.close(); bar.save(riskyDialog.index) } }
        }
    }
}
