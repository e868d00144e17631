import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// The message list of the selected mailbox: the header (title, tabs, quick filters), the rows,
// the empty and loading states, the row menu and the undo toast. Every rule lives in the list's
// controller and the controllers of its parts; this file lays out and binds.
Item {
    id: listPane
    required property var store
    readonly property alias controller: list
    // The keys to the list itself (arrows, Return and the single keys).
    function takeKeys() { messageList.forceActiveFocus(Qt.OtherFocusReason) }
    // The list pages' views by name ("subscriptions", "attachments"); the view menu offers the
    // ones given. By file name, so their types load when a page is first shown, not with the list.
    property var pages: ({ subscriptions: "SubscriptionsView.qml", attachments: "AttachmentsBrowserView.qml" })

    MessageListController { id: list; store: listPane.store }
    SearchScopeController { id: searchScope; store: listPane.store }

    Rectangle { anchors.fill: parent; color: Theme.colors.page }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListHeader {
            titleLine: list.header
            strip: list.tabStrip
            quickFilters: list.quickFilters
            viewOptions: list.viewMenu
            listStyle: list.listStyle
            reduceMotion: list.reduceMotion
            scope: searchScope
            pages: Object.keys(listPane.pages)
            Layout.fillWidth: true
            onOpenPage: (page) => listPane.madePageSheet().page = page
        }

        ListView {
            id: messageList
            objectName: "messageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            reuseItems: true
            focus: true
            activeFocusOnTab: true
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            model: list.rows
            Accessible.role: Accessible.List
            Accessible.name: list.header.title
            // Counted by its rows, built or not.
            AccessibleRows.roleRole: "accessibleRole"
            AccessibleRows.nameRole: "accessibleName"
            readonly property bool reduceMotion: list.reduceMotion
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            // Leaving rows fade out towards the leading edge (with Reduce Motion they only fade);
            // arriving and displaced rows take their places at once. Transitions of those places
            // leave rows drawn where an earlier layout put them whenever the list changes again
            // before they end, as it does during a sync, or a row's height changes meanwhile (its
            // chips line built, its preview wrapped): over their neighbours or apart from them.
            remove: Transition {
                enabled: !messageList.replacing
                NumberAnimation { property: "opacity"; to: 0; duration: 160 }
                NumberAnimation { property: "x"; to: messageList.reduceMotion ? 0 : -40; duration: 160; easing.type: Easing.InCubic }
            }
            // When every row is replaced at once (another search, tab or mailbox), the old rows
            // go without their fade and each step is laid out at once, so the old rows' items
            // take the new rows instead of new ones being built while the old ones fade. A new
            // list starts from its top.
            property bool replacing: false
            // Rows move in only while the list lays out a change made inside its spring (a group
            // unfolded, say); rows that come any other way stand in their places at once.
            property bool inMotion: false
            Connections {
                target: list.rows
                function onAllLinesRemoved(newList) {
                    messageList.replacing = true
                    messageList.forceLayout()
                    // Up at once, so the new rows are laid out at the top only.
                    if (newList) messageList.contentY = messageList.originY
                }
                function onLinesReplaced(newList) {
                    messageList.replacing = true
                    messageList.forceLayout()
                    if (newList) messageList.positionViewAtBeginning()
                    messageList.replacing = false
                }
                function onInsertedInMotion() {
                    messageList.inMotion = true
                    messageList.forceLayout()
                    messageList.inMotion = false
                }
            }

            // Found so far here; the servers are still being searched.
            footer: Item {
                width: ListView.view ? ListView.view.width : 0
                height: list.searchingServers ? searchingRow.implicitHeight + 16 : 0
                visible: list.searchingServers
                Accessible.role: Accessible.StaticText
                Accessible.name: "Searching servers…"
                // Built while the servers are searched.
                Loader {
                    id: searchingRow
                    anchors.centerIn: parent
                    active: list.searchingServers
                    sourceComponent: RowLayout {
                        objectName: "searchingServers"
                        spacing: 6
                        BusyIndicator { running: parent.visible; implicitWidth: 16; implicitHeight: 16 }
                        Label { text: "Searching servers…"; font: Theme.font("subheadline"); color: Theme.colors.inkSoft }
                    }
                }
            }

            delegate: MessageListRow {
                controller: list
                listFocused: messageList.activeFocus
                onContextMenuRequested: (row, x, y) => listPane.made("rowMenu", rowMenuComponent).openFor(row, this, x, y)
            }

            Keys.onUpPressed: (event) => { list.step(-1, event.modifiers & Qt.ShiftModifier); keep() }
            Keys.onDownPressed: (event) => { list.step(1, event.modifiers & Qt.ShiftModifier); keep() }
            Keys.onReturnPressed: openRow(list.currentRow)
            Keys.onPressed: (event) => {
                const extend = (event.modifiers & Qt.ShiftModifier) !== 0
                if (event.key === Qt.Key_PageDown || event.key === Qt.Key_PageUp) {
                    list.moveBy((event.key === Qt.Key_PageDown ? 1 : -1) * pageRows(), extend)
                    event.accepted = true
                } else if (event.key === Qt.Key_Home) {
                    list.moveBy(-count, extend)
                    event.accepted = true
                } else if (event.key === Qt.Key_End) {
                    list.toEnd(extend)
                    event.accepted = true
                } else if (event.key === Qt.Key_A && (event.modifiers & Qt.ControlModifier)) {
                    list.selectAll()
                    event.accepted = true
                } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                    // The row menu from the keyboard, for the current row.
                    const item = itemAtIndex(list.currentRow)
                    if (item) listPane.made("rowMenu", rowMenuComponent).openFor(list.currentRow, item, 40, item.height, 0)
                    event.accepted = true
                }
            }
            function keep() { if (list.currentRow >= 0) positionViewAtIndex(list.currentRow, ListView.Contain) }
            // The rows a page holds: those between the list's top and bottom edges, less one, so a
            // page's last row stays in view as the first of the next.
            function pageRows() {
                const top = indexAt(width / 2, contentY)
                const bottom = indexAt(width / 2, contentY + height - 1)
                return Math.max(1, (bottom >= 0 ? bottom : count - 1) - Math.max(0, top))
            }
            Connections {
                target: list
                function onReached(row) { messageList.positionViewAtIndex(row, ListView.Contain) }
            }
            // A mouse wheel's notch moves the list at once, and it stops when the wheel stops: no
            // flick carries it on. A touchpad moves it by the distances the desktop sends, its
            // coasting included.
            WheelHandler {
                orientation: Qt.Vertical
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: (event) => {
                    const top = messageList.originY
                    const bottom = Math.max(top, messageList.originY + messageList.contentHeight - messageList.height)
                    const moved = messageList.contentY + list.wheelDistance(event.angleDelta.y, event.pixelDelta.y)
                    messageList.cancelFlick()
                    messageList.contentY = Math.max(top, Math.min(bottom, moved))
                }
            }
        }

        // The piles under an inbox; its file loads only once a pile holds something.
        Loader {
            id: pileStackLoader
            objectName: "pileStackLoader"
            Layout.fillWidth: true
            active: list.viewMenu.inboxSelected && piles.shown
            visible: active
            Component.onCompleted: setSource("PileStack.qml", { model: piles })
            onLoaded: item.reduceMotion = Qt.binding(() => list.reduceMotion)
        }
    }
    PileStackModel { id: piles; store: listPane.store }

    function openRow(row) {
        const route = list.activate(row)
        if (route && route.uid !== undefined) appWindows.openMessage(route)
    }

    // Nothing to show: loading, or the state that fits the source. Built while it shows.
    Loader {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 40
        // Not in the moment between a replaced list's old lines leaving and its new ones arriving.
        active: list.rows && messageList.count === 0 && !messageList.replacing && (list.emptyState.loading || list.emptyState.title.length > 0) && !searchScope.active
        sourceComponent: Column {
            spacing: 10
            width: Math.min(listPane.width - 48, 320)
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: list.emptyState.loading
                visible: list.emptyState.loading
                implicitWidth: 28
                implicitHeight: 28
            }
            KitSymbol {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !list.emptyState.loading && list.emptyState.symbol.length > 0
                symbol: list.emptyState.symbol
                size: 34
                color: Theme.colors.inkFaint
            }
            Label {
                textFormat: Text.PlainText
                objectName: "listStatus"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: list.emptyState.title
                font: Theme.font(list.emptyState.loading ? "callout" : "title3")
                color: list.emptyState.loading ? Theme.colors.inkSoft : Theme.colors.ink
            }
            Label {
                textFormat: Text.PlainText
                objectName: "listStatusDescription"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: text.length > 0 && !list.emptyState.loading
                text: list.emptyState.description
                font: Theme.font("callout")
                color: Theme.colors.inkSoft
            }
            Button {
                objectName: "showAllButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: list.emptyState.showsAll
                text: "Show All"
                onClicked: list.quickFilters.showAll()
            }
            Button {
                objectName: "emptyEditTabButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: list.emptyState.editTabID.length > 0 && !list.emptyState.loading
                text: "Edit Tab…"
                onClicked: list.tabStrip.editTab(list.emptyState.editTabID)
            }
            Button {
                objectName: "emptyEditFilterButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: list.emptyState.editFilterID.length > 0 && !list.emptyState.loading
                text: "Edit Filter…"
                onClicked: list.emptyState.editFilter(list.emptyState.editFilterID)
            }
        }
    }

    // A search that found nothing says what it looked for and how to widen it, once the store's
    // results of this very search are in.
    OnDemandLoader {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 40
        width: Math.min(listPane.width - 24, 360)
        active: list.rows && messageList.count === 0 && !messageList.replacing && searchScope.active && (searchScope.resultsIn || searchScope.emptySearching)
        file: "SearchEmptyState.qml"
        properties: ({ scope: searchScope })
    }

    // A snooze's receipt: a clock flies from the list towards its top-left corner and fades.
    // Decoration only: no clicks, nothing for a screen reader.
    KitSymbol {
        id: flyingClock
        objectName: "flyingClock"
        property bool flying: false
        visible: false
        enabled: false
        Accessible.ignored: true
        symbol: "clock.fill"
        size: 18
        color: Theme.colors.snoozed
        transformOrigin: Item.Center
        x: flying ? -40 : 220
        y: flying ? 8 : 160
        scale: flying ? 0.45 : 1.2
        opacity: flying ? 0 : 1
        z: 10
        Behavior on x { enabled: flyingClock.visible; NumberAnimation { duration: 550; easing.type: Easing.InQuad } }
        Behavior on y { enabled: flyingClock.visible; NumberAnimation { duration: 550; easing.type: Easing.InQuad } }
        Behavior on scale { enabled: flyingClock.visible; NumberAnimation { duration: 550; easing.type: Easing.InQuad } }
        Behavior on opacity { enabled: flyingClock.visible; NumberAnimation { duration: 550; easing.type: Easing.InQuad } }
        Timer { id: clockGone; interval: 600; onTriggered: flyingClock.visible = false }
        Connections {
            target: list
            function onSnoozeFlew() {
                // A new snooze puts the clock back at its start; the earlier removal still runs.
                flyingClock.visible = false
                flyingClock.flying = false
                flyingClock.visible = true
                flyingClock.flying = true
                if (!clockGone.running) clockGone.start()
            }
        }
    }

    // A multiple selection's size, said to assistive technology.
    Announcer {
        id: selectionAnnouncer
        objectName: "selectionAnnouncement"
        Connections {
            target: list
            function onAnnounced(text) { selectionAnnouncer.say(text) }
        }
    }

    // The toast of the last mail action, built while it shows. Its
    // model keeps the toast's undo on the window's undo stack while it shows.
    property alias toastModel: toastModel
    property string undoKey
    UndoToastModel { id: toastModel; store: listPane.store; undoKey: listPane.undoKey }
    OnDemandLoader {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        // Above the pile strip, never over it.
        anchors.bottomMargin: 16 + (pileStackLoader.visible ? pileStackLoader.height : 0)
        active: toastModel.shown
        file: "UndoToastView.qml"
        properties: ({ model: toastModel, maximumWidth: Qt.binding(() => listPane.width - 24) })
        // It fades in.
        opacity: status === Loader.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
    }

    // The row menu, the snooze sheet and the pages' sheet are made when first asked for, then
    // kept: the window's first frame doesn't wait for them.
    property var madeParts: ({})
    function made(name, component) {
        if (!madeParts[name]) madeParts[name] = component.createObject(listPane)
        return madeParts[name]
    }
    // The pages' sheet: its file is compiled when a page first opens, not with the window.
    function madePageSheet() {
        if (!madeParts.pageSheet) {
            const sheet = Qt.createComponent("ListPageSheet.qml").createObject(listPane, { store: listPane.store })
            sheet.pages = Qt.binding(() => listPane.pages)
            madeParts.pageSheet = sheet
        }
        return madeParts.pageSheet
    }

    // The row menu: built when it opens, for the row and the selection it belongs to.
    Component {
        id: rowMenuComponent
        Menu {
            id: rowMenu
            objectName: "rowMenu"
            property int row: -1
            // At (x, y) of the row's item, downward; where there is no room below and more above,
            // upward from `upwardY` (by default y), rather than moved up over the row by the
            // window's edge.
            function openFor(row, item, x, y, upwardY) {
                // The last opening's entries go; a submenu's entry belongs to the menu, which goes
                // with its submenu.
                for (let i = count - 1; i >= 0; --i) {
                    if (menuAt(i)) takeMenu(i).destroy()
                    else takeItem(i).destroy()
                }
                rowMenu.row = row
                const entries = list.menu(row)
                fill(rowMenu, entries)
                if (entries.length === 0) return
                popup(item, x, y)
                const window = item.Window.window
                if (!window) return
                const up = upwardY === undefined ? y : upwardY
                const below = window.height - item.mapToItem(null, 0, y).y
                const above = item.mapToItem(null, 0, up).y
                if (below < height && above > below) rowMenu.y = up - height
            }
            // Dividers, section headings, submenus and commands, in the controller's order.
            function fill(menu, entries) {
                for (const entry of entries) {
                    if (entry.submenu.length > 0) {
                        const sub = subMenu.createObject(menu, { title: entry.title })
                        fill(sub, entry.submenu)
                        menu.addMenu(sub)
                    } else if (entry.heading) {
                        menu.addItem(headingItem.createObject(menu, { text: entry.title }))
                    } else if (entry.action === "") {
                        menu.addItem(separatorItem.createObject(menu))
                    } else {
                        menu.addItem(menuItem.createObject(menu, { entry: entry }))
                    }
                }
            }
            Component { id: separatorItem; MenuSeparator {} }
            Component { id: subMenu; Menu {} }
            Component {
                id: headingItem
                MenuItem {
                    enabled: false
                    font: Theme.font("caption", true)
                    palette.disabled.windowText: Theme.colors.inkFaint
                }
            }
            Component {
                id: menuItem
                MenuItem {
                    property var entry
                    objectName: "menu_" + entry.action
                    text: entry.title
                    enabled: entry.enabled
                    palette.windowText: entry.destructive ? Theme.colors.alert : Theme.colors.ink
                    onTriggered: list.trigger(rowMenu.row, entry.action)
                }
            }
        }
    }

    // The snooze sheet: for the conversation waiting for one, or for the selection.
    readonly property bool snoozeAsked: list.snoozeSheet.picker !== null
    onSnoozeAskedChanged: if (snoozeAsked) made("snoozeSheet", snoozeSheetComponent)
    Component {
        id: snoozeSheetComponent
        Popup {
            id: snoozeSheet
            objectName: "snoozeSheet"
            parent: Overlay.overlay
            anchors.centerIn: parent
            // As wide as the picker's row of steppers and buttons needs, never narrower than 340.
            width: Math.min(parent ? parent.width - 40 : 600, Math.max(340, implicitContentWidth + leftPadding + rightPadding))
            padding: 16
            modal: true
            readonly property bool shown: list.snoozeSheet.picker !== null
            onShownChanged: shown ? open() : close()
            Component.onCompleted: if (shown) open()
            onOpened: Qt.callLater(() => { if (snoozePickerView.item) snoozePickerView.item.focusField() })
            // Escape or a click beside the sheet cancels it.
            onClosed: if (list.snoozeSheet.picker) list.snoozeSheet.picker.cancel()
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, Theme.dark ? 0.35 : 0.18) }
            // The sheet is the screen reader's dialog: it is named by its title.
            Binding { target: snoozeSheet.contentItem.parent; property: "Accessible.name"; value: "Snooze until\u2026" }
            background: Rectangle {
                color: Theme.flat.surface
                radius: 10
                border.color: Theme.flat.hairlineBorder
            }
            contentItem: ColumnLayout {
                spacing: 10
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Label {
                        text: "Snooze until…"
                        font: Theme.font("headline")
                        color: Theme.colors.ink
                    }
                    Label {
                        textFormat: Text.PlainText
                        objectName: "snoozeSheetSubject"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: list.snoozeSheet.subject
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.font("callout")
                        color: Theme.colors.inkSoft
                        ToolTip.visible: subjectHover.hovered && truncated
                        ToolTip.text: list.snoozeSheet.subject
                        HoverHandler { id: subjectHover }
                    }
                }
                // By file name, so the picker's type loads when a snooze is first asked for, not with
                // the list; each request gets a picker of its own.
                Loader {
                    id: snoozePickerView
                    Layout.fillWidth: true
                    readonly property var picker: list.snoozeSheet.picker
                    onPickerChanged: showPicker()
                    Component.onCompleted: if (!item) showPicker()
                    function showPicker() {
                        if (picker !== null)
                            setSource("WhenPicker.qml", { picker: picker })
                        else
                            source = ""
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: list.snoozeSheet.note
                    wrapMode: Text.Wrap
                    font: Theme.font("caption")
                    color: Theme.colors.inkSoft
                }
            }
        }
    }

}
