// The main window's content (MainView); whether it is the active window (MainWindowFocusKey) goes
// to the menus' commands, through the shell.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ThemedWindow {
    id: window
    objectName: "mainWindow"
    required property var store
    title: middlePage.item ? middlePage.item.windowTitle : store.windowTitle
    width: 1240
    height: 800
    minimumWidth: 760
    minimumHeight: 480
    color: Theme.colors.page
    font: Theme.font("body")
    // A selected entry stands out by the selection's fill, in the text's colour.
    palette.highlight: Theme.colors.selection
    palette.highlightedText: Theme.tokens.text

    menuBar: appWindows.nativeMenuBar ? null : appMenus.createObject(window, {mainWindow: window})
    Component { id: appMenus; AppMenuBar {} }
    Loader { active: appWindows.nativeMenuBar; source: "NativeMenuBar.qml" }

    // Below 900 wide the sidebar makes way for the list and the reader; it comes back when the
    // window grows again, unless the person hid it themselves.
    property bool sidebarShown: true
    property bool sidebarAutoCollapsed: false
    readonly property bool wide: width >= 900
    onWideChanged: collapseSidebar()
    Component.onCompleted: collapseSidebar()
    // What the app's setup of this window reads (the shell does it, for the window it shows; a
    // second view of the window, as a screenshot makes, sets nothing up): single keys are the
    // list's and the reader's, typed anywhere else they go where the focus is; keys belong to a
    // question while one is up.
    readonly property list<Item> keyScopes: [listPane, readerColumn]
    readonly property bool sheetOpen: windowAlerts.errorShown || windowAlerts.trashShown || windowAlerts.permanentShown
                                      || windowAlerts.bulkShown || setupWizard.shown || movePalette.shown || labelPalette.shown
                                      || commandPalette.shown || toolbarLayout.customizing
                                      || (organizerSheets.item ? organizerSheets.item.shown : false)
    // The View menu's and the toolbar's control: the person's own choice, which the narrow-window
    // rule leaves alone.
    function toggleSidebar() { sidebarShown = !sidebarShown }
    function collapseSidebar() {
        if (!wide && sidebarShown) {
            sidebarShown = false
            sidebarAutoCollapsed = true
        } else if (wide && sidebarAutoCollapsed) {
            sidebarShown = true
            sidebarAutoCollapsed = false
        }
    }

    header: MainToolbarBar {
        id: toolbar
        sidebarWidth: sidebarPane.visible ? sidebarPane.width + 1 : 0
        listWidth: listPane.width + 1
        syncing: window.store.isSyncing
        sidebarShown: window.sidebarShown
        onToggleSidebar: window.toggleSidebar()
    }

    Connections {
        target: keyboard
        function onFocusSearchRequested() { toolbar.searchField.forceActiveFocus() }
    }
    // The desktop's Find key reaches the search field too, beside the menu's Search Mail.
    Shortcut { sequences: [StandardKey.Find]; onActivated: keyboard.focusSearch() }

    SplitView {
        id: split
        objectName: "mainColumns"
        anchors.fill: parent
        handle: Rectangle {
            implicitWidth: 1
            color: Theme.colors.rule
        }
        // Widths the person dragged to are kept for the next window.
        onResizingChanged: if (!resizing) mainColumns.saveWidths(sidebarPane.width, listPane.width)

        Rectangle {
            id: sidebarPane
            objectName: "sidebarPane"
            visible: window.sidebarShown
            color: Theme.colors.deep
            SplitView.preferredWidth: mainColumns.sidebarWidth
            SplitView.minimumWidth: 200
            SplitView.maximumWidth: mainColumns.sidebarMaximum(split.width)
            SidebarView {
                anchors.fill: parent
                store: window.store
            }
        }
        Rectangle {
            id: listPane
            objectName: "listPane"
            color: Theme.colors.page
            SplitView.preferredWidth: mainColumns.middleWidth
            SplitView.minimumWidth: 288
            SplitView.maximumWidth: mainColumns.middleMaximum(split.width, sidebarPane.visible ? sidebarPane.width : 0)
            // The Outbox and the Screener take the list's place while selected.
            MessageListView {
                id: messageList
                anchors.fill: parent
                visible: mainColumns.middle === "list"
                store: window.store
                undoKey: keymapStore.displayKey("undo")
            }
            Loader {
                id: middlePage
                anchors.fill: parent
                active: mainColumns.middle !== "list"
                readonly property string page: mainColumns.middle === "outbox" ? "OutboxView.qml" : "ScreenerView.qml"
                onPageChanged: setSource(page, { store: window.store })
                Component.onCompleted: if (!item) setSource(page, { store: window.store })
            }
        }
        Rectangle {
            id: readerColumn
            objectName: "readerColumn"
            color: Theme.colors.card
            clip: true
            SplitView.fillWidth: true
            SplitView.minimumWidth: mainColumns.readerMinimum(split.width, sidebarPane.visible ? sidebarPane.width : 0)
            // The reader and the Junk reader show nothing until a message is open: they are built
            // in steps after the window's first frame, which doesn't wait for them, and loaded by
            // file name, so the window's own types don't wait for theirs either. A view being built
            // is already in the window, its bindings not yet evaluated (every part shown, the
            // header's sender-check seal among them): it shows once it is whole.
            Loader {
                id: readerPane
                readonly property bool showsNote: item ? item.showsNote : false
                anchors.fill: parent
                visible: status === Loader.Ready && mainColumns.reader !== "bulk"
                asynchronous: true
                Component.onCompleted: setSource("ReaderPane.qml", { store: window.store })
            }
            // Escape in the docked reply, or its reply sent, gives the keys back to the list.
            Connections {
                target: readerPane.item
                function onReplyLeft() { if (messageList.visible) messageList.takeKeys(); else keyboard.returnFocus() }
            }
            // A message in its account's Junk reads as plain text under the junk bar.
            Loader {
                anchors.fill: parent
                visible: item ? item.applies : false
                asynchronous: true
                Component.onCompleted: setSource("JunkReaderView.qml", { store: window.store })
            }
            Loader {
                anchors.fill: parent
                active: mainColumns.reader === "bulk"
                Component.onCompleted: setSource("BulkSelectionView.qml", { selection: messageList.controller.bulkSelection })
            }
            // Nothing open: the day's front page (or the welcome state without an account), built
            // after the window's first frame and loaded by file name.
            Loader {
                anchors.fill: parent
                visible: status === Loader.Ready && !window.store.hasOpenMessage && !readerPane.showsNote && mainColumns.reader !== "bulk"
                asynchronous: true
                Component.onCompleted: setSource("EmptyReaderView.qml", { store: window.store })
            }
        }
    }

    // The palettes the store asks for: the command bar, then the move palette and the label picker
    // above it. Each comes fresh with its request and takes the keyboard. The sheets, palettes,
    // pages and alerts are loaded by file name, so their types load only when first shown, not
    // with the window.
    PaletteOverlay {
        shown: commandPalette.shown
        onDismissed: commandPalette.close()
        Loader {
            active: commandPalette.shown
            source: "CommandBarView.qml"
            onLoaded: item.focusField()
        }
    }
    PaletteOverlay {
        shown: movePalette.shown
        onDismissed: movePalette.close()
        Loader {
            active: movePalette.shown
            source: "MoveToFolderPalette.qml"
            onLoaded: item.focusField()
        }
    }
    PaletteOverlay {
        shown: labelPalette.shown
        onDismissed: labelPalette.close()
        Loader {
            active: labelPalette.shown
            source: "GmailLabelPicker.qml"
            onLoaded: item.focusField()
        }
    }
    PaletteOverlay {
        shown: toolbarLayout.customizing
        onDismissed: toolbarLayout.customizing = false
        Loader {
            active: toolbarLayout.customizing
            source: "ToolbarCustomizeSheet.qml"
        }
    }

    // The shortcut sheet, over a soft backdrop that closes it on a click.
    Item {
        anchors.fill: parent
        visible: keyboard.showCheatSheet
        opacity: visible ? 1 : 0
        Behavior on opacity { enabled: !Theme.reduceMotion; NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        Rectangle {
            anchors.fill: parent
            color: Theme.alpha(Theme.colors.ink, 0.1)
            MouseArea { anchors.fill: parent; onClicked: keyboard.showCheatSheet = false }
        }
        // Built when first asked for: the window's first frame doesn't wait for it.
        Loader {
            id: cheatSheet
            anchors.centerIn: parent
            active: keyboard.showCheatSheet
            width: item ? Math.min(item.implicitWidth, parent.width - 48) : 0
            height: item ? Math.min(item.implicitHeight, parent.height - 48) : 0
            source: "CheatSheetView.qml"
        }
        Connections {
            target: cheatSheet.item
            function onClosed() { keyboard.showCheatSheet = false }
            // The shortcut settings, at the preset choice; the sheet stays open.
            function onChangeKeys() {
                settingsRouter.open("shortcuts", "shortcutPreset")
                appWindows.openSettings()
            }
        }
    }

    // The questions and alerts, each built while its request stands.
    Loader {
        active: windowAlerts.errorShown || windowAlerts.trashShown || windowAlerts.permanentShown || windowAlerts.bulkShown
        source: "MainWindowAlerts.qml"
    }

    // The organiser's editors (rules, inbox tabs, sidebar filters) as sheets over the window while
    // the organiser holds a record to edit; by file name, so the window doesn't wait for them, and
    // built after the first frame, which shows none of them: a record waiting by then is shown as
    // the sheets are made.
    Loader {
        id: organizerSheets
        anchors.fill: parent
        asynchronous: true
        Component.onCompleted: setSource("OrganizerSheets.qml", { store: window.store })
    }

    // The account sheet, shown while the store asks for account set-up: the add-account wizard,
    // or the account form for the account the request edits. Built when asked for: the window's
    // first frame doesn't wait for them.
    Loader {
        active: setupWizard.shown
        Component.onCompleted: setSource("SetupWizardView.qml", { parent: Overlay.overlay, wizard: setupWizard })
    }
    Loader {
        active: accountSheetForm.shown
        Component.onCompleted: setSource("AccountFormSheet.qml", { parent: Overlay.overlay, form: accountSheetForm })
    }
}
