import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Corvane.Kit

// Customize Toolbar: the commands the toolbar shows, in order, to move or remove, and the ones
// that can be added. Changes apply at once and are kept for every main window.
PaletteCard {
    id: sheet
    objectName: "toolbarCustomizeSheet"
    width: 420
    Accessible.name: "Customize Toolbar"

    component ItemRow: RowLayout {
        id: itemRow
        required property string itemID
        readonly property var command: mainToolbar.byID[itemID]
        spacing: 10
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 12
        Layout.preferredHeight: 32
        KitSymbol { Layout.preferredWidth: size; Layout.preferredHeight: size; symbol: itemRow.command ? itemRow.command.symbol : ""; size: 15; color: Theme.colors.inkSoft; }
        Label {
            text: itemRow.command ? itemRow.command.title : itemRow.itemID
            font: Theme.font("body")
            color: Theme.colors.ink
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 16
        Label { text: "Customize Toolbar"; font: Theme.tokenFont("sheetTitle"); color: Theme.colors.ink; Layout.fillWidth: true }
    }
    HairlineRule { Layout.fillWidth: true }
    // The items scroll when the window is too short for the whole list.
    Flickable {
        id: itemsArea
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(items.implicitHeight, Math.max(160, (sheet.Window.height || 800) - 320))
        contentHeight: items.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            id: items
            width: itemsArea.width
            spacing: 0
            Label { text: "Shown"; font: Theme.font("sectionLabel"); color: Theme.colors.inkSoft; leftPadding: 16; topPadding: 10; bottomPadding: 4 }
            Repeater {
                model: toolbarLayout.shown
                delegate: ItemRow {
                    id: shownRow
                    required property string modelData
                    required property int index
                    itemID: modelData
                    objectName: "shownItem_" + modelData
                    QuietIconButton { symbol: "chevron.up"; enabled: shownRow.index > 0; onClicked: toolbarLayout.move(shownRow.itemID, shownRow.index - 1); Accessible.name: "Move Left" }
                    QuietIconButton { symbol: "chevron.down"; enabled: shownRow.index < toolbarLayout.shown.length - 1; onClicked: toolbarLayout.move(shownRow.itemID, shownRow.index + 1); Accessible.name: "Move Right" }
                    QuietIconButton { objectName: "remove_" + shownRow.itemID; symbol: "minus.circle"; onClicked: toolbarLayout.remove(shownRow.itemID); Accessible.name: "Remove" }
                }
            }
            Label {
                visible: toolbarLayout.available.length > 0
                text: "More Items"
                font: Theme.font("sectionLabel")
                color: Theme.colors.inkSoft
                leftPadding: 16
                topPadding: 12
                bottomPadding: 4
            }
            Repeater {
                model: toolbarLayout.available
                delegate: ItemRow {
                    id: moreRow
                    required property string modelData
                    itemID: modelData
                    QuietIconButton { objectName: "add_" + moreRow.itemID; symbol: "plus.circle"; onClicked: toolbarLayout.add(moreRow.itemID, -1); Accessible.name: "Add" }
                }
            }
        }
    }
    HairlineRule { Layout.fillWidth: true; Layout.topMargin: 10 }
    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 12
        TandrelButton { kind: "quiet"; text: "Restore Defaults"; enabled: !toolbarLayout.isDefault; onClicked: toolbarLayout.reset() }
        Item { Layout.fillWidth: true }
        TandrelButton { objectName: "customizeDone"; text: "Done"; onClicked: toolbarLayout.customizing = false }
    }
}
