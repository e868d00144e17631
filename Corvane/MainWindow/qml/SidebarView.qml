// Its sections: Inboxes (InboxesSidebarSection, an account's inbox as AccountInboxLabel), Favorites
// (FavoritesSidebarSection) and Accounts (AccountsSidebarSection: an AccountDisclosure per account,
// or the filtered folders, FilteredFolders of FolderMatch groups), each folder a MailboxRow; the
// sync status (SyncFooterStatus) at the foot.
// The main window's left column: the profile tiles, the accounts that need attention, then the
// Inboxes, Favorites and Accounts sections, with "Add Account" and the sync status below. The rows
// and every text come from SidebarModel; this file only lays them out.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.MainWindow

Rectangle {
    id: sidebar
    required property var store
    objectName: "sidebar"
    color: Theme.colors.deep

    SidebarModel { id: sidebarModel; store: sidebar.store }
    ProfileEditorModel { id: profileEditor; store: sidebar.store }
    // The context menus and the removal question are made when first asked for: the window's
    // first frame doesn't wait for them.
    Component {
        id: accountMenuComponent
        // Its model is given as it is made (`made`): here the name would be the menu's own.
        AccountMenuItems {
            id: accountMenu
            onRemoveRequested: (question) => {
                const confirm = sidebar.made("removeConfirm")
                confirm.title = question
                confirm.rowKey = accountMenu.rowKey
                confirm.open()
            }
        }
    }
    FolderRowActions { id: folderActions; store: sidebar.store }
    Component {
        id: accountOptionsMenuComponent
        Menu {
            objectName: "accountOptionsMenu"
            palette.window: Theme.colors.card
            palette.windowText: Theme.colors.ink
            palette.highlight: Theme.colors.accent
            palette.highlightedText: "white"
            ThemedMenuItem { objectName: "accountOptionsItem"; text: "Add Account\u2026"; onTriggered: sidebarModel.addAccount() }
            ThemedMenuItem { objectName: "accountOptionsItem"; text: "New Profile\u2026"; onTriggered: profileEditor.edit("") }
            MenuSeparator {}
            ThemedMenuItem { objectName: "accountOptionsItem"; text: "Expand All Accounts"; onTriggered: sidebarModel.setAllAccountsExpanded(true) }
            ThemedMenuItem { objectName: "accountOptionsItem"; text: "Collapse All Accounts"; onTriggered: sidebarModel.setAllAccountsExpanded(false) }
        }
    }
    Component {
        id: inboxesMenuComponent
        Menu {
            id: inboxesMenu
            objectName: "inboxesMenu"
            palette.window: Theme.colors.card
            palette.windowText: Theme.colors.ink
            palette.highlight: Theme.colors.accent
            palette.highlightedText: "white"
            property bool shows: false
            ThemedMenuItem {
                objectName: "inboxesMenuItem"
                text: "Show Each Account\u2019s Inbox"
                checkable: true
                checked: inboxesMenu.shows
                onTriggered: sidebarModel.setShowsAccountInboxes(!inboxesMenu.shows)
            }
        }
    }
    // The Inboxes section's menu, on its header, the unified inbox and each account's Inbox: only
    // with two or more shown accounts.
    function openInboxesMenu() {
        if (!sidebarModel.offersAccountInboxes()) return
        const menu = made("inboxesMenu")
        menu.shows = sidebarModel.showsAccountInboxes()
        menu.popup()
    }
    Component {
        id: favoriteRowMenuComponent
        Menu {
            id: favoriteRowMenu
            objectName: "favoriteRowMenu"
            // A popup doesn't hand the window's palette to its items: both take the theme's colours.
            palette.window: Theme.colors.card
            palette.windowText: Theme.colors.ink
            palette.light: Theme.colors.card
            palette.mid: Theme.colors.rule
            palette.dark: Theme.colors.rule
            palette.highlight: Theme.colors.accent
            palette.highlightedText: "white"
            // The row by its key: rows come and go while the menu is open.
            property string rowKey: ""
            property var entries: []
            Instantiator {
                model: favoriteRowMenu.entries
                delegate: MenuItem {
                    required property var modelData
                    objectName: "favoriteRowMenuItem"
                    text: modelData.title
                    palette.windowText: modelData.destructive ? Theme.colors.alert : Theme.colors.ink
                    palette.text: modelData.destructive ? Theme.colors.alert : Theme.colors.ink
                    palette.highlight: Theme.colors.accent
                    palette.highlightedText: "white"
                    onTriggered: sidebarModel.favoriteAction(sidebarModel.rowOfKey(favoriteRowMenu.rowKey), modelData.action)
                }
                onObjectAdded: (index, object) => favoriteRowMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => favoriteRowMenu.removeItem(object)
            }
        }
    }
    Component {
        id: removeConfirmComponent
        Dialog {
            id: removeConfirm
            // The account's row by its key: the question may stay open while rows come and go.
            property string rowKey: ""
            objectName: "removeAccountConfirm"
            parent: Overlay.overlay
            anchors.centerIn: parent
            modal: true
            Label { text: "Mail stays on the server. Corvane forgets the password and its local copy of this account." }
            footer: DialogButtonBox {
                Button { text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
                Button {
                    text: "Remove Account"
                    DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                    onClicked: { removeConfirm.close(); sidebarModel.accountAction(sidebarModel.rowOfKey(removeConfirm.rowKey), "remove") }
                }
            }
        }
    }
    property var madeParts: ({})
    function made(name) {
        if (!madeParts[name]) {
            const component = name === "accountMenu" ? accountMenuComponent
                            : name === "favoriteRowMenu" ? favoriteRowMenuComponent
                            : name === "inboxesMenu" ? inboxesMenuComponent
                            : name === "accountOptionsMenu" ? accountOptionsMenuComponent : removeConfirmComponent
            // The folder and Favorites menus' files are compiled when they first open, not with the
            // window.
            madeParts[name] = name === "folderMenu"
                ? Qt.createComponent("FolderRowMenu.qml").createObject(sidebar, { actions: folderActions, rows: sidebarModel })
                : name === "favoritesMenu"
                ? Qt.createComponent("FavoritesOptionsMenu.qml").createObject(sidebar, { favorites: sidebarModel })
                : name === "accountMenu"
                ? component.createObject(sidebar, { sidebarModel: sidebarModel })
                : component.createObject(sidebar)
        }
        return madeParts[name]
    }
    // The Favorites header's menu: from its plus button with "New Filter…", from a right click
    // with the switches only.
    function openFavoritesMenu(item, withNewFilter) {
        const menu = made("favoritesMenu")
        menu.offersNewFilter = withNewFilter
        if (item) menu.openAt(item, 0, item.height)
        else menu.openAt(null)
    }
    // A Favorites row being dragged and the row it would take the place of (-1: none).
    property int dragRow: -1
    property int dropRow: -1
    function moveFavorite(from, to) { sidebarModel.moveFavorite(from, to) }
    function dropAccount(from, to) { sidebarModel.dropAccount(from, to) }
    // A row's own menu, from a right click or, on the chosen row, the Menu key or Shift+F10.
    function openRowMenu(entry) {
        if (entry.kind === "account") made("accountMenu").openFor(entry.index, entry.key)
        else if (entry.favorite.length > 0) openFavoriteRowMenu(entry.index, entry.key)
        else if (entry.kind === "header" && entry.key === "favorites") openFavoritesMenu(null, false)
        else if (entry.kind === "header" && entry.key === "inboxes" || entry.key === "allInboxes" || entry.kind === "accountInbox")
            openInboxesMenu()
        else if (entry.kind === "mailbox") made("folderMenu").openFor(entry.index, entry.key)
    }
    function openFavoriteRowMenu(row, key) {
        const entries = sidebarModel.favoriteMenu(row)
        if (entries.length === 0) return
        const menu = made("favoriteRowMenu")
        menu.rowKey = key
        menu.entries = entries
        menu.popup()
    }
    // Built when a profile is edited, and loaded by file name: neither the window's first frame nor
    // its start waits for the sheet.
    Loader {
        active: profileEditor.open
        Component.onCompleted: setSource("ProfileEditorSheet.qml",
                                         { parent: Overlay.overlay, editor: profileEditor })
    }

    ListView {
        id: list
        objectName: "sidebarList"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: footer.top }
        clip: true
        model: sidebarModel
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: sidebarModel.selectedRow
        highlightFollowsCurrentItem: false
        keyNavigationEnabled: false
        activeFocusOnTab: true
        // The folder filter, among the rows, holds the keys: no row takes the focus from it. Told
        // by the field itself (a binding on the focus would follow the rows' own focus in a loop).
        property bool typing: false
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Keys.onUpPressed: sidebar.step(-1)
        Keys.onDownPressed: sidebar.step(1)
        // The list's own Tab stop is its chosen row. Once the keys leave the list for another of
        // the window's controls, its focus goes back to that row, so the next Tab into the list
        // lands there whichever of its controls (a section's buttons) had them last; and Shift+Tab
        // from such a control whose stop before lies outside the list goes to the row, as the Tab
        // that reached the control came from there (the engine passes over a list that would hand
        // the keys straight back to the control). The control asks, as it takes Tab itself.
        function holds(item, inner) {
            for (let at = inner; at; at = at.parent)
                if (at === item) return true
            return false
        }
        onActiveFocusChanged: {
            const row = list.itemAtIndex(sidebarModel.selectedRow)
            if (!activeFocus && Window.active && row) row.focus = true
        }
        function backToRow(event) {
            if (event.key !== Qt.Key_Backtab && (event.key !== Qt.Key_Tab || !(event.modifiers & Qt.ShiftModifier))) return false
            const focused = Window.activeFocusItem
            const row = list.itemAtIndex(sidebarModel.selectedRow)
            const before = focused ? focused.nextItemInFocusChain(false) : null
            if (!row || !focused || list.holds(row, focused) || !before || list.holds(list, before)) return false
            row.forceActiveFocus(Qt.BacktabFocusReason)
            return true
        }
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                const item = list.itemAtIndex(sidebarModel.selectedRow)
                if (item) sidebar.openRowMenu(item)
                event.accepted = true
            } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                       && event.modifiers === Qt.NoModifier && !list.typing) {
                sidebarModel.press(sidebarModel.selectedRow)
                event.accepted = true
            }
        }

        header: Column {
            width: list.width
            topPadding: 6
            // The tiles often come after the first rows: a list still at its top stays there as
            // the header grows, instead of keeping the grown header above the view. Not while the
            // list is still making the header (its headerItem not yet set): a layout then would
            // make the header a second time inside the first, which Qt refuses with a warning.
            onHeightChanged: if (list.headerItem && !list.moving && list.contentY <= list.originY + height) list.positionViewAtBeginning()
            ProfileTilesRow {
                model: sidebarModel
                editor: profileEditor
                visible: sidebarModel.showsTiles
                height: visible ? implicitHeight : 0
                x: 10
                width: parent.width - 20
            }
            AccountAttentionRow {
                model: sidebarModel
                x: 8
                width: parent.width - 16
            }
        }

        delegate: FocusScope {
            id: entry
            required property int index
            required property string kind
            required property string key
            required property string favorite
            required property string title
            required property string symbol
            required property string tint
            required property int count
            required property string noun
            required property bool dimmed
            required property int indent
            required property string help
            required property bool selectable
            required property bool selected
            required property bool expanded
            required property int colorIndex
            required property string initials
            required property bool attention
            required property string statusLabel
            required property string statusSymbol
            required property string statusHelp
            required property bool statusActs
            required property string trailingSymbol
            required property string accessibleName
            required property string accessibleHint
            required property string badgeSymbol
            required property string badgeEmoji
            required property string badgeLabel
            required property var accessibleActions
            readonly property color tintColor: tint === "accent" ? Theme.colors.accent
                                               : Theme.colors[tint] !== undefined ? Theme.colors[tint] : Theme.colors.inkSoft
            width: ListView.view.width
            height: kind === "header" ? 30 : kind === "account" ? (statusLabel.length > 0 ? 42 : 32)
                    : kind === "filter" ? 32 : kind === "placeholder" || kind === "folderGroup" ? 24 : 28
            Accessible.name: accessibleName
            // A mailbox is a list item Press chooses, as a click does. A section's caption (a
            // heading that says whether it is folded) and an account's header (with its named
            // actions, below) speak for themselves.
            Accessible.role: selectable ? Accessible.ListItem : Accessible.StaticText
            Accessible.selectable: selectable
            Accessible.selected: selected
            Accessible.onPressAction: if (selectable) sidebarModel.choose(index)
            Accessible.ignored: kind === "account" || kind === "header"
            // The chosen row holds the focus inside the list (an account's header in its own
            // element), so a screen reader follows each move and speaks the row; the list's keys
            // still see every key left unused here. Bound on rows that can be chosen only: the
            // filter's row keeps the focus its field took.
            Binding on focus { value: entry.index === sidebarModel.selectedRow && !list.typing; when: entry.selectable }

            Rectangle {
                visible: entry.kind === "mailbox" || entry.kind === "accountInbox" || entry.kind === "account"
                anchors { fill: parent; leftMargin: 8; rightMargin: 8; topMargin: 1; bottomMargin: 1 }
                radius: 6
                color: entry.selected ? Theme.colors.selectedRow
                                      : rowHover.hovered && entry.selectable ? Theme.alpha(Theme.colors.ink, 0.06) : "transparent"
            }
            HoverHandler { id: rowHover }
            // A folder row takes dragged message rows: moved there, copied with Ctrl held. An
            // account's header takes them for its Inbox, without a highlight.
            Rectangle {
                objectName: "folderDropHighlight"
                visible: folderDrop.containsDrag && folderDrop.accepting
                anchors { fill: parent; leftMargin: 2; rightMargin: 2; topMargin: 1; bottomMargin: 1 }
                radius: 5
                color: Theme.alpha(Theme.colors.accent, 0.18)
                border.color: Theme.alpha(Theme.colors.accent, 0.6)
                border.width: 1
            }
            DropArea {
                id: folderDrop
                objectName: "folderDrop"
                property bool accepting: false
                anchors.fill: parent
                enabled: entry.kind === "mailbox" && entry.favorite.length === 0 || entry.kind === "account"
                keys: ["text/plain"]
                onEntered: (drag) => {
                    accepting = entry.kind === "mailbox" && folderActions.acceptsDrop(entry.key)
                    drag.accepted = accepting || entry.kind === "account"
                }
                onExited: accepting = false
                onDropped: (drop) => {
                    accepting = false
                    const copy = (drop.modifiers & Qt.ControlModifier) !== 0
                    const taken = entry.kind === "account" ? sidebarModel.dropOnAccount(entry.index, [drop.text], copy)
                                                           : folderActions.drop(entry.key, [drop.text], copy)
                    if (taken) {
                        drop.dropAction = copy ? Qt.CopyAction : Qt.MoveAction
                        drop.accept()
                    }
                }
            }
            opacity: sidebar.dragRow === index ? 0.55 : 1
            // Favorites rows reorder within their group by dragging.
            DragHandler {
                enabled: entry.favorite.length > 0 || entry.kind === "account"
                target: null
                xAxis.enabled: false
                // The row under the pointer becomes the drop target. Also when the drag takes over:
                // a quick drag (or a busy machine merging the moves) may bring no move after.
                function track() {
                    const point = list.contentItem.mapFromItem(null, centroid.scenePosition.x, centroid.scenePosition.y)
                    const to = list.indexAt(point.x, point.y)
                    const fits = entry.kind === "account" ? sidebarModel.canDropAccount(entry.index, to)
                                                          : sidebarModel.canMoveFavorite(entry.index, to)
                    sidebar.dropRow = fits ? to : -1
                }
                onActiveChanged: {
                    if (active) {
                        sidebar.dragRow = entry.index
                        track()
                        return
                    }
                    const from = sidebar.dragRow
                    const to = sidebar.dropRow
                    sidebar.dragRow = -1
                    sidebar.dropRow = -1
                    // Moving rebuilds the rows, this one too: not from inside its own handler.
                    if (from >= 0 && to >= 0) Qt.callLater(entry.kind === "account" ? sidebar.dropAccount : sidebar.moveFavorite, from, to)
                }
                onCentroidChanged: if (active) track()
            }
            Rectangle {
                objectName: "favoriteDropMark"
                visible: sidebar.dropRow === entry.index
                z: 2
                x: 12
                width: parent.width - 24
                height: 2
                radius: 1
                color: Theme.colors.accent
                y: sidebar.dragRow < entry.index ? parent.height - 1 : -1
            }
            ToolTip.visible: rowHover.hovered && entry.help.length > 0
            ToolTip.delay: 800
            ToolTip.text: entry.help
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: sidebar.openRowMenu(entry)
            }
            // Ctrl-click on an account's header folds or unfolds every account.
            TapHandler {
                enabled: entry.kind === "account"
                acceptedModifiers: Qt.ControlModifier
                onTapped: {
                    list.forceActiveFocus()
                    sidebarModel.setAllAccountsExpanded(!entry.expanded)
                }
            }
            TapHandler {
                // The filter field takes its own clicks and keeps the focus; a section's header
                // takes its own.
                enabled: entry.kind !== "filter" && entry.kind !== "header"
                acceptedModifiers: Qt.NoModifier
                onTapped: {
                    list.forceActiveFocus()
                    sidebarModel.choose(entry.index)
                }
            }

            // Each kind of row builds only its own parts.
            // Section header: the kit's caption with its fold chevron. A click folds or unfolds the
            // section, a Ctrl- or Alt-click all three.
            Loader {
                active: entry.kind === "header"
                anchors { fill: parent; leftMargin: 16; rightMargin: 14; topMargin: 8 }
                sourceComponent: SectionHeader {
                    id: section
                    objectName: "sidebarSection"
                    title: entry.title
                    isExpanded: entry.expanded
                    // A click writes the header's own state, a fold elsewhere the profile book's.
                    onIsExpandedChanged: {
                        if (isExpanded === entry.expanded) return
                        list.forceActiveFocus()
                        sidebarModel.toggle(entry.index)
                    }
                    Connections {
                        target: entry
                        function onExpandedChanged() { section.isExpanded = entry.expanded }
                    }
                    toggleAll: (expanded) => {
                        list.forceActiveFocus()
                        sidebarModel.toggleAllSections(expanded)
                    }
                    Row {
                        spacing: 4
                        AbstractButton {
                            id: favoritesOptions
                            objectName: "favoritesOptionsButton"
                            Keys.onPressed: (event) => event.accepted = list.backToRow(event)
                            visible: entry.key === "favorites"
                            implicitWidth: 16
                            implicitHeight: 16
                            hoverEnabled: true
                            Accessible.name: "Favorites options"
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: "New Filter\u2026, or choose which folders Favorites shows"
                            contentItem: SidebarSymbol {
                                symbol: "plus"
                                size: 11
                                color: favoritesOptions.hovered ? Theme.colors.inkSoft : Theme.colors.inkFaint
                            }
                            onClicked: sidebar.openFavoritesMenu(favoritesOptions, true)
                        }
                        AbstractButton {
                            id: accountOptions
                            objectName: "accountOptionsButton"
                            Keys.onPressed: (event) => event.accepted = list.backToRow(event)
                            visible: entry.key === "accounts"
                            implicitWidth: 16
                            implicitHeight: 16
                            hoverEnabled: true
                            Accessible.name: "Account options"
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: "Add an account, create a profile, expand or collapse every account"
                            contentItem: SidebarSymbol {
                                symbol: "ellipsis"
                                size: 11
                                color: accountOptions.hovered ? Theme.colors.inkSoft : Theme.colors.inkFaint
                            }
                            onClicked: {
                                const menu = sidebar.made("accountOptionsMenu")
                                menu.popup(accountOptions, 0, accountOptions.height)
                            }
                        }
                    }
                }
            }

            Loader {
                active: entry.kind === "mailbox"
                anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
                sourceComponent: SidebarMailboxLabel {
                    title: entry.title
                    symbol: entry.symbol
                    ink: entry.tintColor
                    count: entry.count
                    noun: entry.noun
                    dimmed: entry.dimmed
                    indent: entry.indent
                    prominent: entry.selected
                    alert: entry.attention
                }
            }

            Loader {
                active: entry.kind === "accountInbox"
                anchors { fill: parent; leftMargin: 16 + entry.indent; rightMargin: 16 }
                sourceComponent: RowLayout {
                    spacing: 8
                    Item {
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 16
                        AccountIdentityAvatar {
                            anchors.centerIn: parent
                            size: 14
                            initials: entry.initials.slice(0, 1)
                            tint: Blocks.accountColor(entry.colorIndex, Theme.dark)
                            mark: entry.attention ? "attention" : ""
                            badgeSymbol: entry.badgeSymbol
                            badgeEmoji: entry.badgeEmoji
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "accountInboxTitle"
                        text: entry.title
                        elide: Text.ElideMiddle
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: entry.selected ? "white" : Theme.colors.ink
                        Layout.fillWidth: true
                    }
                    CountBadge { objectName: "sidebarCount"; count: entry.count; noun: entry.noun; selectedRow: entry.selected }
                }
            }

            Loader {
                active: entry.kind === "account"
                // A loader is a focus scope of its own: the header inside takes the row's focus.
                focus: active
                anchors { fill: parent; leftMargin: 14; rightMargin: 16 }
                sourceComponent: NamedActionsItem {
                    objectName: "accountHeader"
                    focus: true
                    Accessible.role: Accessible.ListItem
                    Accessible.name: entry.accessibleName
                    Accessible.description: entry.accessibleHint
                    Accessible.selectable: true
                    Accessible.selected: entry.selected
                    Accessible.onPressAction: sidebarModel.choose(entry.index)
                    accessibleActions: entry.accessibleActions
                    onAccessibleActionChosen: (name) => sidebarModel.accountAccessibleAction(entry.index, name)
                    RowLayout {
                        anchors.fill: parent
                        spacing: 4
                        SidebarSymbol {
                            symbol: entry.expanded ? "chevron.down" : "chevron.right"
                            size: 10
                            color: entry.selected ? "white" : Theme.colors.inkFaint
                            TapHandler { onTapped: sidebarModel.toggle(entry.index) }
                        }
                        AccountSidebarLabel {
                            Layout.fillWidth: true
                            title: entry.title
                            initials: entry.initials
                            badgeSymbol: entry.badgeSymbol
                            badgeEmoji: entry.badgeEmoji
                            badgeLabel: entry.badgeLabel
                            tint: Blocks.accountColor(entry.colorIndex, Theme.dark)
                            attention: entry.attention
                            statusLabel: entry.statusLabel
                            statusSymbol: entry.statusSymbol
                            statusHelp: entry.statusHelp
                            statusActs: entry.statusActs
                            trailingSymbol: entry.trailingSymbol
                            count: entry.count
                            prominent: entry.selected
                            onStatusClicked: sidebarModel.editAccount(entry.index)
                        }
                    }
                }
            }

            // The Accounts section's folder filter: while it holds text the groups give way to
            // the matching folders.
            Loader {
                active: entry.kind === "filter"
                anchors { fill: parent; leftMargin: 12; rightMargin: 12; topMargin: 2; bottomMargin: 2 }
                sourceComponent: PaperSearchField {
                    objectName: "folderFilterField"
                    prompt: entry.title
                    text: sidebarModel.folderFilter
                    onTextChanged: sidebarModel.folderFilter = text
                    onInputFocusedChanged: list.typing = inputFocused
                    Component.onDestruction: list.typing = false
                }
            }

            // An account's heading above its matching folders.
            Loader {
                active: entry.kind === "folderGroup"
                anchors { fill: parent; leftMargin: 18; rightMargin: 16 }
                sourceComponent: RowLayout {
                    spacing: 8
                    Accessible.role: Accessible.Heading
                    Accessible.name: entry.accessibleName
                    AccountRing {
                        size: 9
                        color: Blocks.accountColor(entry.colorIndex, Theme.dark)
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "folderMatchAccount"
                        text: entry.title
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: Theme.colors.inkFaint
                        Layout.fillWidth: true
                    }
                }
            }

            Loader {
                active: entry.kind === "placeholder"
                anchors { fill: parent; leftMargin: 16 + entry.indent; rightMargin: 16 }
                sourceComponent: Text {
                    textFormat: Text.PlainText
                    objectName: "sidebarPlaceholder"
                    verticalAlignment: Text.AlignVCenter
                    text: entry.title
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Theme.colors.inkFaint
                }
            }
        }
    }

    // Footer: "Add Account" (the symbol alone when narrow), the offline mark and the sync spinner.
    Item {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 40
        readonly property bool compact: width < 200
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Theme.colors.rule }
        RowLayout {
            anchors { fill: parent; leftMargin: 16; rightMargin: 16; topMargin: 8; bottomMargin: 8 }
            spacing: 8
            AbstractButton {
                id: addButton
                objectName: "addAccountButton"
                Accessible.name: "Add Account"
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Add a mail account"
                contentItem: RowLayout {
                    spacing: 6
                    SidebarSymbol { symbol: "plus"; size: 14; color: addButton.hovered ? Theme.colors.ink : Theme.colors.inkSoft }
                    Text {
                        visible: !footer.compact
                        text: "Add Account"
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: addButton.hovered ? Theme.colors.ink : Theme.colors.inkSoft
                    }
                }
                onClicked: {
                    sidebarModel.addAccount()
                    accountSetup.showAccountSetup = true
                }
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            RowLayout {
                objectName: "offlineMark"
                visible: sidebarModel.offline
                spacing: 4
                Accessible.role: Accessible.StaticText
                Accessible.name: "Offline"
                ToolTip.visible: offlineHover.hovered
                ToolTip.delay: 600
                ToolTip.text: sidebarModel.offlineHelp
                HoverHandler { id: offlineHover }
                SidebarSymbol { symbol: "wifi.slash"; size: 12; color: Theme.colors.inkFaint }
                Text {
                    visible: !footer.compact
                    text: "Offline"
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Theme.colors.inkFaint
                }
            }
            BusyIndicator {
                running: sidebarModel.syncing
                visible: running
                implicitWidth: 16
                implicitHeight: 16
                Accessible.name: "Syncing mail"
            }
        }
    }

    // Arrow keys move the selection over the rows that can be chosen.
    function step(direction) {
        let row = sidebarModel.selectedRow
        for (let next = row + direction; next >= 0 && next < list.count; next += direction) {
            if (sidebarModel.isSelectable(next)) {
                sidebarModel.choose(next)
                list.positionViewAtIndex(next, ListView.Contain)
                return
            }
        }
    }
}
