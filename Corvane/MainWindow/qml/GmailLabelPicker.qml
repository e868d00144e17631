import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The query field (GmailLabelPickerField), a row per label (GmailLabelRow) and the new-label row
// (GmailNewLabelRow).
// The Gmail label picker: the account's labels with their state on the selected messages; Return
// puts the highlighted label on all of them or takes it off; a new name can be created.
PaletteCard {
    id: card
    objectName: "labelPalette"
    width: 400
    Accessible.name: "Gmail labels"
    function focusField() { field.field.forceActiveFocus() }

    PaletteField {
        id: field
        symbol: "tag"
        placeholder: labelPalette.placeholder
        accessibleName: "Find or create a label"
        keyboardPalette: labelPalette
        text: labelPalette.query
        onEdited: (text) => labelPalette.query = text
        onMoved: (delta) => labelPalette.move(delta)
        onSubmitted: labelPalette.submit()
        onEscaped: labelPalette.close()
    }
    HairlineRule { Layout.fillWidth: true }
    ListView {
        id: list
        objectName: "labelPaletteList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight + 8, 320)
        visible: count > 0
        clip: true
        topMargin: 4
        bottomMargin: 4
        model: labelPalette.rows
        currentIndex: labelPalette.index
        highlightFollowsCurrentItem: false
        onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
        ScrollBar.vertical: ScrollBar {}
        delegate: Rectangle {
            id: entry
            required property var modelData
            required property int index
            objectName: "labelRow_" + modelData.name
            width: list.width
            height: rowContent.implicitHeight + 12
            color: index === labelPalette.index ? Theme.alpha(Theme.colors.ink, 0.05) : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: modelData.create ? modelData.title : modelData.name
            Accessible.description: modelData.create ? "" : modelData.state === "all" ? "On" : modelData.state === "some" ? "On some messages" : "Off"
            ToolTip.visible: rowMouse.containsMouse && !modelData.create
            ToolTip.delay: 800
            ToolTip.text: modelData.name
            RowLayout {
                id: rowContent
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8
                KitSymbol {
                    Layout.preferredWidth: size
                    Layout.preferredHeight: size
                    size: 13
                    symbol: entry.modelData.create ? "plus" : entry.modelData.symbol
                    color: entry.modelData.create ? Theme.colors.inkSoft
                         : entry.modelData.state === "none" ? Theme.colors.inkFaint
                         : Blocks.accountColor(entry.modelData.slot, Theme.dark)
                }
                Label {
                    textFormat: Text.PlainText
                    text: entry.modelData.create ? entry.modelData.title : entry.modelData.leaf
                    font: Theme.font("body")
                    color: Theme.colors.ink
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    visible: !entry.modelData.create && entry.modelData.parent.length > 0
                    text: entry.modelData.create ? "" : entry.modelData.parent
                    font: Theme.font("caption")
                    color: Theme.colors.inkFaint
                    elide: Text.ElideMiddle
                    Layout.fillWidth: true
                }
                Item { Layout.fillWidth: true }
            }
            MouseArea { id: rowMouse; anchors.fill: parent; hoverEnabled: true; onClicked: labelPalette.choose(entry.index) }
        }
    }
    Label {
        textFormat: Text.PlainText
        visible: list.count === 0
        Layout.fillWidth: true
        padding: 16
        text: labelPalette.emptyText
        font: Theme.font("callout")
        color: Theme.colors.inkSoft
        wrapMode: Text.Wrap
    }
    HairlineRule { Layout.fillWidth: true }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        leftPadding: 16
        rightPadding: 16
        topPadding: 8
        bottomPadding: 8
        text: labelPalette.footer
        font: Theme.font("caption")
        color: Theme.colors.inkFaint
        elide: Text.ElideRight
    }
}
