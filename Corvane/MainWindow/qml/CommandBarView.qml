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
    ListView {
        id: list
        objectName: "commandPaletteList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight + 8, 360)
        visible: count > 0
        clip: true
        // Only the rows in sight are built and rebound on a keystroke; rows one takes out of sight
        // wait in the pool for the next one that brings rows back, rather than being built again.
        reuseItems: true
        cacheBuffer: 0
        model: commandPalette.rowModel
        currentIndex: commandPalette.index
        highlightFollowsCurrentItem: false
        onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
        ScrollBar.vertical: ScrollBar {}
        delegate: Column {
            id: entry
            required property int index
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
                font: Theme.font("sectionLabel")
                color: Theme.colors.inkFaint
                leftPadding: 16
                topPadding: entry.index === 0 ? 8 : 12
                bottomPadding: 2
                Accessible.role: Accessible.Heading
            }
            Item {
                objectName: "commandRow_" + entry.rowID
                width: parent.width
                height: rowContent.implicitHeight + 12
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
                        symbol: entry.symbol
                        size: 14
                        color: entry.index === commandPalette.index ? Theme.colors.accent : Theme.colors.inkSoft
                    }
                    ColumnLayout {
                        spacing: 0
                        Layout.fillWidth: true
                        Text { textFormat: Text.PlainText; text: entry.title; font: Theme.font("body"); color: Theme.colors.ink; elide: Text.ElideRight; Layout.fillWidth: true }
                        Text {
                            textFormat: Text.PlainText
                            visible: entry.subtitle.length > 0
                            text: entry.subtitle
                            font: Theme.font("caption")
                            color: Theme.colors.inkFaint
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                    }
                    KeycapHint {
                        visible: entry.shortcut.length > 0
                        text: entry.shortcut
                        isSequence: entry.shortcut.indexOf(" ") >= 0
                    }
                }
                MouseArea { id: rowMouse; anchors.fill: parent; hoverEnabled: true; onClicked: commandPalette.choose(entry.index) }
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        visible: list.count === 0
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
