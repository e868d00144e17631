import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// Each file is a tile (AttachmentTile) or a row (AttachmentListRow).
// The attachments page: the files of recent mail across the accounts in view, as tiles or rows,
// narrowed to one kind or by text; a click previews a file, "Show Message" reveals its message.
Item {
    id: page
    objectName: "attachmentsPage"
    property var store
    signal reveal()

    AttachmentsBrowserModel {
        id: browser
        store: page.store
        onRevealed: page.reveal()
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.page }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListPageHeader {
            Layout.fillWidth: true
            title: "Attachments"
            count: browser.count
            subtitle: "Recent files from your mail. Click one to preview it."
            PaperSearchField {
                objectName: "attachmentsFilter"
                prompt: "Filter"
                Layout.preferredWidth: 170
                text: browser.query
                onTextChanged: browser.query = text
            }
            PagePickerButton {
                objectName: "attachmentsKind"
                entryName: "attachmentsKind_"
                help: "Show one kind of file"
                options: browser.kindMenu.map(entry => ({ value: entry.kind, title: entry.title, symbol: entry.symbol }))
                selection: browser.kind
                onPicked: (value) => browser.kind = value
            }
            // Grid or list.
            Rectangle {
                objectName: "attachmentsLayout"
                implicitWidth: layoutRow.implicitWidth + 4
                implicitHeight: 28
                radius: 7
                color: "transparent"
                border.width: 1
                border.color: Theme.colors.rule
                Row {
                    id: layoutRow
                    anchors.centerIn: parent
                    spacing: 0
                    Repeater {
                        model: [["grid", "square.grid.2x2", "Grid"], ["list", "list.bullet", "List"]]
                        delegate: QuietIconButton {
                            id: segment
                            required property var modelData
                            readonly property bool chosen: (browser.layout === "list") === (modelData[0] === "list")
                            objectName: "attachmentsLayout_" + modelData[0]
                            symbol: modelData[1]
                            size: 24
                            tint: chosen ? Theme.colors.ink : Theme.colors.inkSoft
                            tooltip: "Show as grid or list"
                            Accessible.name: modelData[2]
                            Accessible.checkable: true
                            Accessible.checked: chosen
                            Rectangle {
                                anchors.fill: parent
                                z: -1
                                radius: 5
                                visible: segment.chosen
                                color: Theme.alpha(Theme.colors.ink, 0.08)
                            }
                            onClicked: browser.layout = modelData[0]
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingState {
                objectName: "attachmentsLoading"
                visible: browser.content === "loading"
                anchors.centerIn: parent
                width: parent.width
                message: "Reading your mail…"
            }
            EmptyStateView {
                objectName: "attachmentsEmpty"
                visible: browser.content === "empty"
                anchors.fill: parent
                art: "tray"
                title: "No attachments yet."
                message: "Files from new mail show up here. Mail fetched by an older version shows them after it syncs again."
            }
            EmptyStateView {
                objectName: "attachmentsNoMatch"
                visible: browser.content === "noMatch"
                anchors.fill: parent
                art: "magnifier"
                title: "No files match."
                actionTitle: "Show All Files"
                action: () => browser.showAll()
            }

            // Tiles in as many columns of 148 to 200 points as fit.
            GridView {
                id: grid
                objectName: "attachmentsGrid"
                visible: browser.content === "grid"
                anchors.fill: parent
                anchors.margins: 10
                clip: true
                model: visible ? browser : null
                readonly property int columns: Math.max(1, Math.floor((width + 12) / (148 + 12)))
                cellWidth: Math.min(212, width / columns)
                cellHeight: 150
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: Item {
                    id: tile
                    required property int index
                    required property string name
                    required property string sender
                    required property string dateText
                    required property string symbol
                    required property string help
                    required property string accessibleName
                    objectName: "attachmentTile"
                    width: grid.cellWidth
                    height: grid.cellHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: accessibleName
                    Accessible.description: Blocks.attachmentHint()
                    Accessible.onPressAction: browser.open(index)

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 4
                        radius: 10
                        color: tileMouse.containsMouse ? Theme.alpha(Theme.colors.ink, 0.05) : "transparent"
                        ColumnLayout {
                            anchors.fill: parent
                            anchors.margins: 8
                            spacing: 8
                            Rectangle {
                                Layout.fillWidth: true
                                Layout.preferredHeight: 72
                                radius: 6
                                color: Theme.colors.deep
                                border.width: 1
                                border.color: Theme.colors.rule
                                KitSymbol { anchors.centerIn: parent; symbol: tile.symbol; size: 26; color: Theme.colors.inkSoft }
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "attachmentName"
                                Layout.fillWidth: true
                                text: tile.name
                                font.pixelSize: 11
                                color: Theme.colors.ink
                                wrapMode: Text.WrapAnywhere
                                maximumLineCount: 2
                                elide: Text.ElideMiddle
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "attachmentMeta"
                                Layout.fillWidth: true
                                text: tile.sender + " · " + tile.dateText
                                font: Theme.tokenFont("note")
                                color: Theme.colors.inkFaint
                                elide: Text.ElideRight
                            }
                            Item { Layout.fillHeight: true }
                        }
                    }
                    MouseArea {
                        id: tileMouse
                        anchors.fill: parent
                        anchors.margins: 4
                        hoverEnabled: true
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        ToolTip.visible: containsMouse
                        ToolTip.delay: 700
                        ToolTip.text: tile.help
                        onClicked: (event) => event.button === Qt.RightButton ? itemMenu.openFor(tile.index) : browser.open(tile.index)
                    }
                }
            }

            ListView {
                id: rows
                objectName: "attachmentsList"
                visible: browser.content === "list"
                anchors.fill: parent
                clip: true
                model: visible ? browser : null
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: Item {
                    id: line
                    required property int index
                    required property string name
                    required property string sender
                    required property string subject
                    required property string dateText
                    required property string symbol
                    objectName: "attachmentRow"
                    width: ListView.view.width
                    height: lineRow.implicitHeight + 12
                    Accessible.role: Accessible.ListItem
                    Accessible.name: name + ", " + subject + ", " + sender + ", " + dateText
                    Accessible.onPressAction: browser.open(index)

                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        onClicked: (event) => { if (event.button === Qt.RightButton) itemMenu.openFor(line.index) }
                        onDoubleClicked: browser.open(line.index)
                    }
                    RowLayout {
                        id: lineRow
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        spacing: 12
                        KitSymbol { symbol: line.symbol; size: 13; color: Theme.colors.inkSoft; Layout.preferredWidth: 20 }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            Label {
                                textFormat: Text.PlainText
                                objectName: "attachmentName"
                                text: line.name
                                font: Theme.font("body")
                                color: Theme.colors.ink
                                elide: Text.ElideMiddle
                                Layout.fillWidth: true
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "attachmentSubject"
                                text: line.subject
                                font: Theme.font("callout")
                                color: Theme.colors.inkSoft
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: line.sender
                            font: Theme.tokenFont("note")
                            color: Theme.colors.inkSoft
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignRight
                            Layout.maximumWidth: 160
                        }
                        Label { textFormat: Text.PlainText; text: line.dateText; font: Theme.tokenFont("metaDigits"); color: Theme.colors.inkFaint }
                        QuietIconButton {
                            objectName: "attachmentQuickLook"
                            symbol: "eye"
                            size: 24
                            tint: Theme.colors.inkSoft
                            tooltip: Wording.localized("Quick Look")
                            Accessible.name: Wording.localized("Quick Look") + " " + line.name
                            onClicked: browser.open(line.index)
                        }
                    }
                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.leftMargin: 16
                        height: 1
                        color: Theme.colors.rule
                    }
                }
            }
        }
    }

    Menu {
        id: itemMenu
        property int row: -1
        function openFor(index) { row = index; popup() }
        MenuItem { objectName: "attachmentMenu_quickLook"; text: Wording.localized("Quick Look"); onTriggered: browser.open(itemMenu.row) }
        MenuItem { objectName: "attachmentMenu_showMessage"; text: "Show Message"; onTriggered: browser.reveal(itemMenu.row) }
    }
}
