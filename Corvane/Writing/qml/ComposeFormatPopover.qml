// The format popover of a compose window: the body's format, and while it is rich the styles,
// size, lists, quote and link at the caret, with Clear. Every control shows the editor's state.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

Popup {
    id: popover
    required property var compose
    readonly property var editor: compose.editor
    // Asks the window for the link popover (this one closes first).
    signal linkRequested()
    objectName: "formatPopover"
    padding: 16
    width: 300
    // Opened from the keyboard it holds the keys, so that Tab reaches its controls and Escape
    // closes it rather than the window; opened by a click the body keeps them.
    property bool takesKeys: false
    focus: takesKeys
    onOpened: if (takesKeys) formatPicker.forceActiveFocus(Qt.TabFocusReason)
    // A press on the format button toggles the popover itself.
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    background: Rectangle {
        color: Theme.flat.surface
        radius: 10
        border.color: Theme.flat.hairlineBorder
    }

    contentItem: ColumnLayout {
        spacing: 12
        SoftSegmented {
            id: formatPicker
            objectName: "formatPicker"
            Layout.fillWidth: true
            options: ["Rich Text", "Plain Text", "Markdown"]
            selection: options[popover.compose.formatIndex]
            Accessible.name: "Message format"
            onSelectionChanged: {
                const index = options.indexOf(selection)
                if (index >= 0 && index !== popover.compose.formatIndex) popover.compose.chooseFormat(index)
            }
        }
        ColumnLayout {
            visible: popover.editor.rich
            spacing: 10
            Layout.fillWidth: true
            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                ComposeFormatButton {
                    objectName: "formatBold"
                    symbol: "bold"; help: "Bold (Ctrl+B)"; active: popover.editor.bold
                    onClicked: popover.editor.toggleBold()
                }
                ComposeFormatButton {
                    objectName: "formatItalic"
                    symbol: "italic"; help: "Italic (Ctrl+I)"; active: popover.editor.italic
                    onClicked: popover.editor.toggleItalic()
                }
                ComposeFormatButton {
                    objectName: "formatUnderline"
                    symbol: "underline"; help: "Underline (Ctrl+U)"; active: popover.editor.underline
                    onClicked: popover.editor.toggleUnderline()
                }
                ComposeFormatButton {
                    objectName: "formatStrikethrough"
                    symbol: "strikethrough"; help: "Strikethrough (Ctrl+Shift+X)"; active: popover.editor.strikethrough
                    onClicked: popover.editor.toggleStrikethrough()
                }
                Item { Layout.fillWidth: true }
                ComboBox {
                    objectName: "formatSize"
                    model: ["Small", "Normal", "Large", "Huge"]
                    currentIndex: popover.editor.size
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    implicitHeight: 26
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Text size"
                    accessibleLabel: "Size"
                    onActivated: (index) => popover.editor.setSize(index)
                }
            }
            RowLayout {
                spacing: 6
                Layout.fillWidth: true
                ComposeFormatButton {
                    objectName: "formatBulletList"
                    symbol: "list.bullet"; help: "Bulleted List (Ctrl+Shift+8)"; active: popover.editor.list === 0
                    onClicked: popover.editor.toggleBulletList()
                }
                ComposeFormatButton {
                    objectName: "formatNumberedList"
                    symbol: "list.number"; help: "Numbered List (Ctrl+Shift+7)"; active: popover.editor.list === 1
                    onClicked: popover.editor.toggleNumberedList()
                }
                ComposeFormatButton {
                    objectName: "formatQuote"
                    symbol: "text.quote"; help: "Quote (Ctrl+')"; active: popover.editor.quote
                    onClicked: popover.editor.toggleQuote()
                }
                ComposeFormatButton {
                    objectName: "formatLink"
                    symbol: "link"; help: popover.compose.linkHelp; active: popover.editor.link.length > 0
                    onClicked: popover.linkRequested()
                }
                Item { Layout.fillWidth: true }
                InkButton {
                    objectName: "formatClear"
                    text: "Clear"
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Clear Formatting"
                    onClicked: popover.editor.clearFormatting()
                }
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.MarkdownText
                text: "Shortcuts work as you type: **bold**, _italic_, - list, 1. list, > quote."
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: Theme.colors.inkSoft
            }
        }
        Text {
            objectName: "formatMarkdownSample"
            visible: popover.compose.formatIndex === 2
            Layout.fillWidth: true
            textFormat: Text.StyledText
            text: "<b>bold</b>&nbsp;&nbsp;<i>italic</i>&nbsp;&nbsp;<code>code</code>&nbsp;&nbsp;<u>link</u>&nbsp;&nbsp;- list&nbsp;&nbsp;&gt; quote"
            font.family: "monospace"
            font.pixelSize: 11
            color: Theme.colors.inkSoft
        }
        Text {
            textFormat: Text.PlainText
            objectName: "formatNote"
            visible: text.length > 0
            Layout.fillWidth: true
            text: popover.compose.formatNote
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: Theme.colors.inkSoft
        }
    }
}
