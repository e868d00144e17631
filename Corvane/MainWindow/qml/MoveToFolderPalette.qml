import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// Each choice is a folder row (FolderRow).
// The move-to-folder palette: type to narrow the folders, arrows to choose, Return to move.
PaletteCard {
    id: card
    objectName: "movePalette"
    width: 440
    Accessible.name: movePalette.accessibleName
    function focusField() { field.field.forceActiveFocus() }

    PaletteField {
        id: field
        symbol: movePalette.symbol
        placeholder: movePalette.placeholder
        accessibleName: movePalette.accessibleName
        keyboardPalette: movePalette
        text: movePalette.query
        onEdited: (text) => movePalette.query = text
        onMoved: (delta) => movePalette.move(delta)
        onSubmitted: movePalette.submit()
        onEscaped: movePalette.close()
    }
    HairlineRule { Layout.fillWidth: true }
    ListView {
        id: list
        objectName: "movePaletteList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight + 8, 340)
        visible: count > 0
        clip: true
        model: movePalette.rows
        currentIndex: movePalette.index
        highlightFollowsCurrentItem: false
        onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
        ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
        delegate: Column {
            id: entry
            required property var modelData
            required property int index
            width: list.width
            Label {
                textFormat: Text.PlainText
                visible: entry.modelData.header.length > 0
                text: entry.modelData.header
                font: Theme.font("sectionLabel")
                color: Theme.colors.inkSoft
                leftPadding: 16
                topPadding: entry.index === 0 ? 8 : 12
                bottomPadding: 4
                Accessible.role: Accessible.Heading
            }
            Rectangle {
                objectName: "folderRow_" + entry.modelData.name
                width: parent.width
                height: rowContent.implicitHeight + 12
                color: entry.index === movePalette.index ? Theme.colors.selection : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: entry.modelData.name
                ToolTip.visible: rowMouse.containsMouse
                ToolTip.delay: 800
                ToolTip.text: entry.modelData.tooltip
                RowLayout {
                    id: rowContent
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 10
                    KitSymbol {
                        Layout.preferredWidth: size
                        Layout.preferredHeight: size
                        symbol: entry.modelData.symbol
                        size: 15
                        color: entry.index === movePalette.index ? Theme.colors.accent : Theme.colors.inkSoft
                    }
                    ColumnLayout {
                        spacing: 0
                        Layout.fillWidth: true
                        Label { textFormat: Text.PlainText; text: entry.modelData.name; font: Theme.font("body"); color: Theme.colors.ink; elide: Text.ElideRight; Layout.fillWidth: true }
                        Label {
                            textFormat: Text.PlainText
                            visible: entry.modelData.subtitle.length > 0
                            text: entry.modelData.subtitle
                            font: Theme.font("caption")
                            color: Theme.colors.inkSoft
                            elide: Text.ElideMiddle
                            Layout.fillWidth: true
                        }
                    }
                }
                MouseArea { id: rowMouse; anchors.fill: parent; hoverEnabled: true; onClicked: movePalette.choose(entry.index) }
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        objectName: "movePaletteEmpty"
        visible: list.count === 0
        Layout.fillWidth: true
        padding: 16
        text: movePalette.emptyText
        font: Theme.font("body")
        color: Theme.colors.inkSoft
        wrapMode: Text.Wrap
    }
}
