import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The chips under the list header during a search: where it looks (a Profile, one account or
// everywhere), which folder, the show-only filters, and under them the search in plain words.
// Every rule is the scope controller's; this file lays out and binds.
ColumnLayout {
    id: bar
    required property var scope
    objectName: "searchScopeBar"
    spacing: 4
    Accessible.role: Accessible.Grouping
    Accessible.name: "Search scope"

    Item {
        id: chipArea
        Layout.fillWidth: true
        implicitHeight: 22
        // The toggles lose their titles when the whole row doesn't fit; the menus keep theirs.
        readonly property bool fits: wide.implicitWidth <= width
        // Measured whether shown or not: a row's own visibility leaves its width as it is.
        Row {
            id: wide
            visible: chipArea.fits
            spacing: 4
            ScopeMenuChip {
                objectName: "scopeChip"
                title: bar.scope.scopeTitle
                symbol: bar.scope.scopeSymbol
                isActive: bar.scope.scopeActive
                help: "Where to search: a Profile, one account, or everywhere"
                entries: bar.scope.scopeMenu
                onChosen: (action) => bar.scope.chooseScope(action)
            }
            ScopeMenuChip {
                objectName: "folderChip"
                title: bar.scope.folderTitle
                symbol: "folder"
                isActive: bar.scope.folderActive
                help: "Which mailboxes to search"
                entries: bar.scope.folderMenu
                onChosen: (action) => bar.scope.chooseFolder(action)
            }
            // Over the count, not the list: the list is made anew at every toggle, and chips made
            // anew would drop the keyboard focus from the one just toggled, its new state unsaid.
            Repeater {
                model: bar.scope.toggles.length
                delegate: ScopeToggleChip {
                    required property int index
                    readonly property var modelData: bar.scope.toggles[index]
                    objectName: "scopeToggle_" + modelData.name
                    title: modelData.title
                    symbol: modelData.symbol
                    isOn: modelData.on
                    help: modelData.tooltip
                    onClicked: bar.scope.toggle(modelData.name)
                }
            }
        }
        Row {
            visible: !chipArea.fits
            spacing: 4
            ScopeMenuChip {
                objectName: "scopeChip"
                title: bar.scope.scopeTitle
                symbol: bar.scope.scopeSymbol
                isActive: bar.scope.scopeActive
                help: "Where to search: a Profile, one account, or everywhere"
                entries: bar.scope.scopeMenu
                onChosen: (action) => bar.scope.chooseScope(action)
            }
            ScopeMenuChip {
                objectName: "folderChip"
                title: bar.scope.folderTitle
                symbol: "folder"
                isActive: bar.scope.folderActive
                help: "Which mailboxes to search"
                entries: bar.scope.folderMenu
                onChosen: (action) => bar.scope.chooseFolder(action)
            }
            // Over the count, not the list: the list is made anew at every toggle, and chips made
            // anew would drop the keyboard focus from the one just toggled, its new state unsaid.
            Repeater {
                model: bar.scope.toggles.length
                delegate: ScopeToggleChip {
                    required property int index
                    readonly property var modelData: bar.scope.toggles[index]
                    objectName: "scopeToggle_" + modelData.name
                    title: modelData.title
                    symbol: modelData.symbol
                    showsTitle: false
                    isOn: modelData.on
                    help: modelData.tooltip
                    onClicked: bar.scope.toggle(modelData.name)
                }
            }
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "searchDescription"
        Layout.fillWidth: true
        visible: text.length > 0
        text: bar.scope.description
        font: Theme.font("caption")
        color: Theme.colors.inkFaint
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.name: "Searching for: " + text
        ToolTip.visible: descriptionHover.hovered
        ToolTip.delay: 600
        ToolTip.text: text
        HoverHandler { id: descriptionHover }
    }
}
