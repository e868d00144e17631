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
        // The most of the list the palette shows.
        readonly property real tallest: 360
        Layout.preferredHeight: Math.min(contentHeight + 8, tallest)
        visible: commandPalette.rowModel.count > 0
        clip: true
        contentWidth: width
        contentHeight: rowArea.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: "Commands"
        readonly property int currentIndex: commandPalette.index
        // The highlighted row kept in sight, as the arrows move it past either edge.
        function keepInSight() {
            const rowModel = commandPalette.rowModel
            if (currentIndex < 0 || currentIndex >= rowModel.count) return
            const top = rowModel.topOf(currentIndex)
            const bottom = top + rowModel.heightOf(currentIndex)
            if (top < contentY) contentY = top
            else if (bottom > contentY + height) contentY = bottom - height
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
        // Every row's height follows from its fonts and whether it has a second line or opens a
        // section, so the model places each row without its item: a row whose entry comes back
        // with a keystroke only moves.
        FontMetrics { id: titleMetrics; font: list.titleFont }
        FontMetrics { id: subtitleMetrics; font: list.subtitleFont }
        FontMetrics { id: sectionMetrics; font: list.sectionFont }
        // Every cap is as tall as any other; only the strip's size is read here.
        readonly property real capsHeight: Blocks.keycapStrip(["K"], false, Theme.tokenFont("pillText"), rowInk, rowInk, rowInk).height
        readonly property real plainRowHeight: Math.ceil(Math.max(14, titleMetrics.height, capsHeight)) + 12
        readonly property real subtitledRowHeight: Math.ceil(Math.max(14, titleMetrics.height + subtitleMetrics.height, capsHeight)) + 12
        // A section's heading: its line, 2 below it, 12 above (8 over the first row).
        readonly property real headingLine: Math.ceil(sectionMetrics.height)
        readonly property var rowHeights: [plainRowHeight, subtitledRowHeight, headingLine + 12 + 2, headingLine + 8 + 2]
        function tellRowHeights() { commandPalette.rowModel.setRowHeights(...rowHeights) }
        onRowHeightsChanged: tellRowHeights()
        Component.onCompleted: {
            tellRowHeights()
            commandPalette.rowModel.setSight(contentY, tallest)
        }
        // The rows in sight (as far as the list can ever show) are bound with the ranking itself;
        // the model binds the rest just after.
        onContentYChanged: commandPalette.rowModel.setSight(contentY, tallest)
        onHeightChanged: keepInSight()
        Connections {
            target: list.Window.window
            function onFrameSwapped() { commandPalette.rowModel.frameShown() }
        }
        // Every row stays built while the palette shows, keeping the entry it last showed: a
        // keystroke moves the rows whose entries it keeps, hides the rest and rebinds a row only
        // for an entry that has none (a list view deletes the rows a shorter ranking drops, and
        // rebinding rows in place lays their texts out again on every keystroke).
        Item {
            id: rowArea
            width: list.width
            height: commandPalette.rowModel.contentHeight
            Repeater {
                id: rows
                model: commandPalette.rowModel
        delegate: Item {
            id: entry
            required property int rank
            required property real rowTop
            // The row's heading and the row below it, as tall as the model placed them.
            required property real headingHeight
            required property real lineHeight
            // The row's texts, each a role of its own: a keystroke rebinds only those that changed.
            required property string rowID
            required property string title
            required property string subtitle
            required property string spoken
            required property string shortcut
            required property string spokenShortcut
            required property string symbol
            required property string header
            readonly property bool isCurrent: rank >= 0 && rank === commandPalette.index
            visible: rank >= 0
            y: rowTop
            width: list.width
            height: rowItem.y + rowItem.height
            Text {
                objectName: "commandSection"
                textFormat: Text.PlainText
                visible: entry.header.length > 0
                text: entry.header
                font: list.sectionFont
                color: list.rowInkFaint
                leftPadding: 16
                topPadding: entry.headingHeight - list.headingLine - 2
                bottomPadding: 2
                Accessible.role: Accessible.Heading
            }
            Item {
                id: rowItem
                objectName: "commandRow_" + entry.rowID
                y: entry.headingHeight
                width: parent.width
                height: entry.lineHeight
                Accessible.role: Accessible.Button
                Accessible.name: entry.spoken
                // The keys, spoken: "Shortcut: Ctrl Shift R".
                Accessible.description: entry.spokenShortcut
                Accessible.selected: entry.isCurrent
                RowHighlight {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    isSelected: entry.isCurrent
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
                    color: entry.isCurrent ? list.rowAccent : list.rowInkSoft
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
                MouseArea { id: rowMouse; anchors.fill: parent; hoverEnabled: true; onClicked: commandPalette.choose(entry.rank) }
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
        // What the field's hint already says, hidden from assistive technology: an ignored item
        // hands its children up to its parent, so each text and cap is left out itself (a screen
        // reader read the caps into the palette's name).
        Row { spacing: 4; KeycapHint { keys: ["↑", "↓"]; Accessible.ignored: true } Label { text: "choose"; font: Theme.font("caption"); color: Theme.colors.inkFaint; Accessible.ignored: true } }
        Row { spacing: 4; KeycapHint { keys: ["↩"]; Accessible.ignored: true } Label { text: "run"; font: Theme.font("caption"); color: Theme.colors.inkFaint; Accessible.ignored: true } }
        Item { Layout.fillWidth: true }
        Label { textFormat: Text.PlainText; text: commandPalette.footer; font: Theme.font("caption"); color: Theme.colors.inkFaint; Accessible.ignored: true }
    }
}
