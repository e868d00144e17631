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

    // The keys come to the sheet as it shows and stay in it, Tab going round its controls; Escape
    // closes it, and the keys go back where they were.
    property Item keysBefore: null
    function holds(item) {
        for (let at = item; at; at = at.parent)
            if (at === sheet) return true
        return false
    }
    function firstControl() { return sheet.nextItemInFocusChain(true) }
    // Once it shows (it fades in over the window: a control still hidden takes no keys), and after
    // the menu it was chosen from has given the keys back to the window.
    function takeKeys() {
        if (!sheet.visible || sheet.holds(Window.activeFocusItem)) return
        const first = sheet.firstControl()
        if (!sheet.holds(first)) return
        keysBefore = Window.activeFocusItem
        first.forceActiveFocus(Qt.TabFocusReason)
    }
    Component.onCompleted: Qt.callLater(takeKeys)
    onVisibleChanged: Qt.callLater(takeKeys)
    Component.onDestruction: if (keysBefore && keysBefore.visible) keysBefore.forceActiveFocus(Qt.OtherFocusReason)
    Keys.onEscapePressed: toolbarLayout.customizing = false
    // Each control asks as it takes Tab, before the engine moves the keys on: past the last of the
    // sheet's controls to the first, before the first to the last.
    function keepTab(event) {
        const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
        if (!forward && event.key !== Qt.Key_Backtab && event.key !== Qt.Key_Tab) return
        const focused = Window.activeFocusItem
        if (!focused || sheet.holds(focused.nextItemInFocusChain(forward))) return
        const first = sheet.firstControl()
        let next = first
        if (!forward)
            for (let after = first.nextItemInFocusChain(true); after && after !== first && sheet.holds(after); after = after.nextItemInFocusChain(true))
                next = after
        next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        event.accepted = true
    }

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
        FocusInView { flickable: itemsArea; content: items }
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
                    QuietIconButton { Keys.onPressed: (event) => sheet.keepTab(event); symbol: "chevron.up"; enabled: shownRow.index > 0; onClicked: toolbarLayout.move(shownRow.itemID, shownRow.index - 1); Accessible.name: "Move Left" }
                    QuietIconButton { Keys.onPressed: (event) => sheet.keepTab(event); symbol: "chevron.down"; enabled: shownRow.index < toolbarLayout.shown.length - 1; onClicked: toolbarLayout.move(shownRow.itemID, shownRow.index + 1); Accessible.name: "Move Right" }
                    QuietIconButton { Keys.onPressed: (event) => sheet.keepTab(event); objectName: "remove_" + shownRow.itemID; symbol: "minus.circle"; onClicked: toolbarLayout.remove(shownRow.itemID); Accessible.name: "Remove" }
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
                    QuietIconButton { Keys.onPressed: (event) => sheet.keepTab(event); objectName: "add_" + moreRow.itemID; symbol: "plus.circle"; onClicked: toolbarLayout.add(moreRow.itemID, -1); Accessible.name: "Add" }
                }
            }
        }
    }
    HairlineRule { Layout.fillWidth: true; Layout.topMargin: 10 }
    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 12
        TandrelButton { Keys.onPressed: (event) => sheet.keepTab(event); kind: "quiet"; text: "Restore Defaults"; enabled: !toolbarLayout.isDefault; onClicked: toolbarLayout.reset() }
        Item { Layout.fillWidth: true }
        TandrelButton { Keys.onPressed: (event) => sheet.keepTab(event); objectName: "customizeDone"; text: "Done"; onClicked: toolbarLayout.customizing = false }
    }
}
