// A complete search box: magnifying glass, borderless text field and a clear button while there is
// text, in the search chrome. Return calls `submit` when given; Escape empties the text and keeps
// the focus; the owner reads the query through `text`.
// Usage: PaperSearchField { prompt: "Search"; text: store.query
//                           onTextChanged: store.query = text; submit: () => store.search() }
import QtQuick
import QtQuick.Controls
import Corvane.Kit

SearchFieldChrome {
    id: field
    property alias text: input.text
    property string prompt: "Search"
    property var submit: null
    readonly property alias inputFocused: input.activeFocus

    implicitWidth: 220
    focused: input.activeFocus
    Accessible.role: Accessible.EditableText
    Accessible.name: prompt

    function forceActiveFocus() { input.forceActiveFocus(); }

    Row {
        anchors.fill: parent
        spacing: 6
        KitSymbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            size: 12
            color: Theme.colors.inkFaint
        }
        TextInput {
            id: input
            objectName: "searchInput"
            // The chrome's border shows the focus.
            readonly property bool ownFocusRing: true
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 12 - 6 - (clear.visible ? clear.width + 6 : 0)
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.colors.ink
            selectionColor: Theme.colors.selection
            selectedTextColor: Theme.colors.ink
            clip: true
            selectByMouse: true
            Keys.onReturnPressed: if (typeof field.submit === "function") field.submit()
            Keys.onEnterPressed: if (typeof field.submit === "function") field.submit()
            Keys.onEscapePressed: text = ""
            Text {
                textFormat: Text.PlainText
                objectName: "searchPrompt"
                anchors.verticalCenter: parent.verticalCenter
                visible: input.text.length === 0
                text: field.prompt
                font: input.font
                color: Theme.colors.inkFaint
            }
        }
        AbstractButton {
            id: clear
            objectName: "searchClear"
            anchors.verticalCenter: parent.verticalCenter
            visible: Blocks.showsClearButton(input.text)
            width: 16
            height: 16
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            onClicked: input.text = ""
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Clear"
            Accessible.role: Accessible.Button
            Accessible.name: "Clear search"
            contentItem: KitSymbol {
                symbol: "xmark.circle.fill"
                size: 12
                color: Theme.colors.inkFaint
            }
            background: Item {}
        }
    }
}
