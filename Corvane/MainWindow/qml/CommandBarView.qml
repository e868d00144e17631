import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// Each entry is a CommandRow.
// The command palette: type a command, a mailbox, a Profile or an account; arrows choose, Return
// runs.
PaletteCard {
    id: card
    objectName: "commandPalette"
    width: 560
    Accessible.name: "Command Bar"
    function focusField() { field.field.forceActiveFocus() }

    PaletteField {
        id: field
        symbol: "command"
        placeholder: "Type a command, a mailbox, a Profile or an account…"
        accessibleName: "Command"
        accessibleHint: "Type to filter; Up and Down choose; Return runs"
        keyboardPalette: commandPalette
        text: commandPalette.query
        onEdited: (text) => commandPalette.query = text
        onMoved: (delta) => commandPalette.move(delta)
        onSubmitted: commandPalette.submit()
        onEscaped: commandPalette.close()
    }
    HairlineRule { Layout.fillWidth: true }
    Flickable {
        id: list
        objectName: "commandPaletteList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight + 8, 360)
        visible: commandPalette.rowModel.count > 0
        clip: true
        contentWidth: width
        contentHeight: rowColumn.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: "Commands"
        readonly property int currentIndex: commandPalette.index
        // The highlighted row kept in sight, as the arrows move it past either edge.
        function keepInSight() {
            const row = rows.itemAt(currentIndex)
            if (!row || !row.visible) return
            if (row.y < contentY) contentY = row.y
            else if (row.y + row.height > contentY + height) contentY = row.y + row.height - height
        }
        onCurrentIndexChanged: keepInSight()
        // The rows' colours and fonts, read once for them all: each read of the theme's colours
        // makes a script object of every colour.
        readonly property color rowInk: Theme.colors.ink
        readonly property color rowInkSoft: Theme.colors.inkSoft
        readonly property color rowInkFaint: Theme.colors.inkFaint
        readonly property color rowAccent: Theme.colors.accent
        readonly property font sectionFont: Theme.font("sectionLabel")
        readonly property font titleFont: Theme.font("body")
        readonly property font subtitleFont: Theme.font("caption")
        // The rows in sight brought up to date with the ranking, the row at the bottom edge
        // included; the model brings the rest up to date just after.
        function reachSight() {
            const bottom = rowColumn.childAt(1, contentY + height - 1)
            commandPalette.rowModel.reach(bottom ? bottom.index + 2 : rows.count)
        }
        onContentYChanged: reachSight()
        onHeightChanged: { keepInSight(); reachSight() }
        // Every row stays built while the palette shows, a slot past the ranking hidden: a
        // keystroke rebinds the rows it changes and builds one only where a ranking is longer
        // than any before it (a list view deletes the rows a shorter ranking drops, so typing and
        // taking letters back built rows again on every keystroke).
        Column {
            id: rowColumn
            width: list.width
            onPositioningComplete: list.reachSight()
            Repeater {
                id: rows
                model: commandPalette.rowModel
        delegate: Column {
            id: entry
            required property int index
            required property bool present
            visible: present
            // The row's texts, each a role of its own: a keystroke rebinds only those that changed.
            required property string rowID
            required property string title
            required property string subtitle
            required property string spoken
            required property string shortcut
            required property string spokenShortcut
            required property string symbol
            required property string header
            width: list.width
            Text {
                objectName: "commandSection"
                textFormat: Text.PlainText
                visible: entry.header.length > 0
                text: entry.header
                font: list.sectionFont
                color: list.rowInkFaint
                leftPadding: 16
                topPadding: entry.index === 0 ? 8 : 12
                bottomPadding: 2
                Accessible.role: Accessible.Heading
            }
            Item {
                objectName: "commandRow_" + entry.rowID
                width: parent.width
                height: Math.max(rowSymbol.height, rowTexts.height, rowCaps.visible ? rowCaps.height : 0) + 12
                Accessible.role: Accessible.Button
                Accessible.name: entry.spoken
                // The keys, spoken: "Shortcut: Ctrl Shift R".
                Accessible.description: entry.spokenShortcut
                Accessible.selected: entry.index === commandPalette.index
                RowHighlight {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    isSelected: entry.index === commandPalette.index
                    isHovering: rowMouse.containsMouse
                }
                // The symbol, the title over its second line, and the key caps at the right end, each
                // centred on the row: placed by anchors rather than a layout, which a keystroke
                // would lay out again for every row it rebinds.
                KitSymbol {
                    id: rowSymbol
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: entry.symbol
                    size: 14
                    color: entry.index === commandPalette.index ? list.rowAccent : list.rowInkSoft
                }
                Column {
                    id: rowTexts
                    x: rowSymbol.x + rowSymbol.width + 10
                    width: (rowCaps.visible ? rowCaps.x - 10 : parent.width - 16) - x
                    anchors.verticalCenter: parent.verticalCenter
                    // The row's own name and description say its texts and keys, so its parts are
                    // not told apart: each would be one more change a screen reader hears of every
                    // row a keystroke rebinds.
                    Text { width: parent.width; textFormat: Text.PlainText; text: entry.title; font: list.titleFont; color: list.rowInk; elide: Text.ElideRight; Accessible.ignored: true }
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        Accessible.ignored: true
                        visible: entry.subtitle.length > 0
                        text: entry.subtitle
                        font: list.subtitleFont
                        color: list.rowInkFaint
                        elide: Text.ElideRight
                    }
                }
                KeycapHint {
                    id: rowCaps
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    visible: entry.shortcut.length > 0
                    text: entry.shortcut
                    isSequence: entry.shortcut.indexOf(" ") >= 0
                    Accessible.ignored: true
                }
                MouseArea { id: rowMouse; anchors.fill: parent; hoverEnabled: true; onClicked: commandPalette.choose(entry.index) }
            }
        }
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        visible: !list.visible
        Layout.fillWidth: true
        padding: 16
        text: commandPalette.emptyText
        font: Theme.font("callout")
        color: Theme.colors.inkSoft
    }
    HairlineRule { Layout.fillWidth: true }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 12
        Accessible.ignored: true
        Row { spacing: 4; KeycapHint { keys: ["↑", "↓"] } Label { text: "choose"; font: Theme.font("caption"); color: Theme.colors.inkFaint } }
        Row { spacing: 4; KeycapHint { keys: ["↩"] } Label { text: "run"; font: Theme.font("caption"); color: Theme.colors.inkFaint } }
        Item { Layout.fillWidth: true }
        Label { textFormat: Text.PlainText; text: commandPalette.footer; font: Theme.font("caption"); color: Theme.colors.inkFaint }
    }
}
