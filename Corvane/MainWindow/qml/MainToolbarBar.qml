import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The window's toolbar, laid over the three columns: New Message above the sidebar, the search
// field above the list, the mail commands above the reader.
Rectangle {
    id: bar
    property real sidebarWidth: 232
    property real listWidth: 368
    property alias searchField: search
    property bool syncing: false
    // The sidebar's show/hide control, first in the bar whether the sidebar shows or not.
    property bool sidebarShown: true
    signal toggleSidebar()
    // The commands read once per change: each read of the map property makes it anew.
    readonly property var commands: mainToolbar.byID
    implicitHeight: 52
    color: Theme.colors.deep

    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.colors.rule }
    // A right click on the bar offers to arrange it; the menu is made on the first one.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        property var menu: null
        onClicked: (mouse) => {
            if (!menu) menu = customizeMenu.createObject(bar)
            menu.popup()
        }
    }
    Component {
        id: customizeMenu
        Menu {
            MenuItem { text: "Customize Toolbar…"; onTriggered: toolbarLayout.customizing = true }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.bottomMargin: 1
        spacing: 0

        Item {
            Layout.preferredWidth: Math.max(bar.sidebarWidth, sidebarButton.width + 16)
            Layout.fillHeight: true
            ToolbarButton {
                id: sidebarButton
                objectName: "sidebarButton"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: mailCommands.sidebarTitle(bar.sidebarShown)
                symbol: "sidebar.left"
                onClicked: bar.toggleSidebar()
            }
            ToolbarButton {
                visible: bar.sidebarWidth > 0
                objectName: "newMessageButton"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: "New Message"
                symbol: "square.and.pencil"
                tooltip: keymapStore.displayKey("compose").length > 0 ? "New Message (" + keymapStore.displayKey("compose") + ")" : "New Message (Ctrl+N)"
                enabled: mainToolbar.canCompose
                onClicked: mainToolbar.newMessage()
            }
        }
        Item {
            Layout.preferredWidth: bar.listWidth
            Layout.fillHeight: true
            // The search field: its tokens as chips before the typed text, each with a cross;
            // a click anywhere in the box types into it.
            Rectangle {
                id: searchBox
                objectName: "searchBox"
                readonly property bool hasChips: chips.count > 0
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 12; rightMargin: 12 }
                height: 28
                radius: 7
                color: Theme.colors.card
                border.width: 1
                border.color: search.activeFocus ? Theme.colors.accent : Theme.colors.rule
                TapHandler { onTapped: search.forceActiveFocus() }
                KitSymbol {
                    anchors.left: parent.left
                    anchors.leftMargin: 9
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "magnifyingglass"
                    size: 14
                    color: Theme.colors.inkFaint
                }
                // The chips keep the text at least this wide; more than fit scroll to the newest.
                ListView {
                    id: chips
                    objectName: "searchChips"
                    x: 28
                    anchors.verticalCenter: parent.verticalCenter
                    height: 20
                    width: Math.max(0, Math.min(contentWidth, searchBox.width - x - 90))
                    orientation: ListView.Horizontal
                    spacing: 4
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: mainToolbar.searchTokens
                    onCountChanged: positionViewAtEnd()
                    Accessible.role: Accessible.List
                    Accessible.name: "Search tokens"
                    delegate: Rectangle {
                        id: chip
                        required property int index
                        required property var modelData
                        objectName: "searchChip"
                        height: 20
                        width: chipRow.implicitWidth + 12
                        radius: 10
                        color: Theme.colors.accentWash
                        border.width: 1
                        border.color: Theme.alpha(Theme.colors.accent, 0.25)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.title
                        Row {
                            id: chipRow
                            x: 7
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            KitSymbol {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: chip.modelData.symbol
                                size: 10
                                color: Theme.colors.accent
                            }
                            Text {
                                objectName: "searchChipText"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, 160)
                                text: chip.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                                font.weight: Font.Medium
                                color: Theme.colors.accent
                            }
                            AbstractButton {
                                id: removeChip
                                objectName: "searchChipRemove"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 14
                                height: 14
                                hoverEnabled: true
                                focusPolicy: Qt.TabFocus
                                onClicked: mainToolbar.removeSearchToken(chip.index)
                                ToolTip.visible: hovered
                                ToolTip.delay: 600
                                ToolTip.text: "Remove"
                                Accessible.role: Accessible.Button
                                Accessible.name: "Remove " + chip.modelData.title
                                background: Rectangle {
                                    radius: 7
                                    color: removeChip.hovered ? Theme.alpha(Theme.colors.accent, 0.18) : "transparent"
                                }
                                contentItem: Item {
                                    KitSymbol {
                                        anchors.centerIn: parent
                                        symbol: "xmark"
                                        size: 9
                                        color: Theme.colors.accent
                                    }
                                }
                            }
                        }
                    }
                }
                TextField {
                    id: search
                    objectName: "searchField"
                    anchors { left: chips.right; right: parent.right; top: parent.top; bottom: parent.bottom; leftMargin: searchBox.hasChips ? 4 : 0 }
                    // The prompt only while the field holds nothing at all.
                    placeholderText: searchBox.hasChips ? "" : mainToolbar.searchPrompt
                    text: mainToolbar.searchText
                    onTextEdited: mainToolbar.searchText = text
                    leftPadding: searchBox.hasChips ? 0 : 2
                    rightPadding: 8
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    font: Theme.font("body")
                    color: Theme.colors.ink
                    placeholderTextColor: Theme.colors.inkFaint
                    selectByMouse: true
                    Accessible.name: mainToolbar.searchPrompt
                    // Escape ends the whole search: the typed text and every chip.
                    Keys.onEscapePressed: { mainToolbar.endSearch(); keyboard.returnFocus() }
                    // Down and Up walk the suggestions; Return takes the one chosen.
                    property int suggestion: -1
                    onTextChanged: suggestion = -1
                    Keys.onDownPressed: suggestion = Math.min(suggestion + 1, mainToolbar.searchSuggestions.length - 1)
                    Keys.onUpPressed: suggestion = Math.max(suggestion - 1, -1)
                    Keys.onReturnPressed: (event) => {
                        const rows = mainToolbar.searchSuggestions
                        if (suggestions.visible && suggestion >= 0 && suggestion < rows.length) mainToolbar.chooseSuggestion(rows[suggestion].completion)
                        else event.accepted = false
                    }
                    background: Item {}
                }
                // What the typed word may become: people, folders, accounts or operators.
                Popup {
                    id: suggestions
                    objectName: "searchSuggestions"
                    y: searchBox.height + 4
                    width: Math.max(searchBox.width, 260)
                    padding: 4
                    visible: search.activeFocus && search.text.length > 0 && mainToolbar.searchSuggestions.length > 0
                    closePolicy: Popup.NoAutoClose
                    background: Rectangle {
                        color: Theme.flat.surface
                        radius: 8
                        border.color: Theme.flat.hairlineBorder
                    }
                    contentItem: Column {
                        spacing: 0
                        Repeater {
                            model: mainToolbar.searchSuggestions
                            delegate: AbstractButton {
                                id: suggestionRow
                                required property var modelData
                                required property int index
                                objectName: "searchSuggestion_" + modelData.id
                                width: suggestions.availableWidth
                                height: 26
                                hoverEnabled: true
                                focusPolicy: Qt.NoFocus
                                Accessible.role: Accessible.ListItem
                                Accessible.name: modelData.accessibleName
                                background: RowHighlight {
                                    isSelected: suggestionRow.index === search.suggestion
                                    isHovering: suggestionRow.hovered
                                }
                                contentItem: Row {
                                    leftPadding: 8
                                    spacing: 8
                                    KitSymbol { anchors.verticalCenter: parent.verticalCenter; symbol: suggestionRow.modelData.symbol; size: 12; color: Theme.colors.inkSoft }
                                    Text {
                                        objectName: "searchSuggestionTitle"
                                        anchors.verticalCenter: parent.verticalCenter
                                        textFormat: Text.PlainText
                                        text: suggestionRow.modelData.title
                                        font: Theme.font("body")
                                        color: Theme.colors.ink
                                        elide: Text.ElideRight
                                        width: Math.min(implicitWidth, suggestions.availableWidth * 0.55)
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: text.length > 0
                                        textFormat: Text.PlainText
                                        text: suggestionRow.modelData.subtitle
                                        font: Theme.font("caption")
                                        color: Theme.colors.inkFaint
                                        elide: Text.ElideRight
                                        width: Math.min(implicitWidth, suggestions.availableWidth * 0.4)
                                    }
                                }
                                onClicked: mainToolbar.chooseSuggestion(modelData.completion)
                            }
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            spacing: 2
            // The person's arrangement; each button reads its command, so a change of the store
            // updates it in place instead of building the row again.
            Repeater {
                model: toolbarLayout.shown
                delegate: RowLayout {
                    required property string modelData
                    required property int index
                    readonly property var command: bar.commands[modelData]
                    spacing: 2
                    // A gap between the triage commands and the replies.
                    Item { visible: modelData === "reply" && index > 0; implicitWidth: 10 }
                    ToolbarButton {
                        objectName: "toolbar_" + modelData
                        text: command.title
                        symbol: command.symbol
                        tooltip: command.tooltip
                        enabled: command.enabled
                        onClicked: mainToolbar.trigger(modelData)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            BusyIndicator {
                running: bar.syncing
                visible: running
                implicitHeight: 20
                implicitWidth: 20
            }
        }
    }
}
