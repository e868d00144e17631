import QtQml.Models
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvane.Kit

// The title menu (ListTitleMenu) leads its first row.
// The band above the list: the title (a menu of inboxes and tabs), the view options, the inbox
// tab strip (TabStrip, the `tabStrip` list below) while tabs apply, and the quick filter chips.
Rectangle {
    id: header
    // The title line (ListHeaderController), the tab strip (TabStripController), the quick
    // filters (QuickFilterController), and for the view options menu its choices
    // (ListViewMenuController) and the list's look (ListStyleController).
    required property var titleLine
    required property var strip
    required property var quickFilters
    required property var viewOptions
    required property var listStyle
    property bool reduceMotion: false
    // The search module: scope chips, result count and operator menu while a search is on.
    property var scope: null
    readonly property bool searching: scope !== null && scope.active
    // The list pages there are to open, and the call that opens one.
    property var pages: []
    signal openPage(string page)
    implicitHeight: column.implicitHeight
    color: Theme.colors.page

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.leftMargin: 16
            Layout.rightMargin: 10
            spacing: 8

            AbstractButton {
                id: titleButton
                objectName: "listTitle"
                Layout.fillWidth: true
                Layout.minimumWidth: 40
                enabled: header.titleLine.titleMenuEnabled
                hoverEnabled: true
                Accessible.name: header.titleLine.title
                Accessible.description: "Switches the account or the tab"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: header.titleLine.title
                contentItem: RowLayout {
                    spacing: 4
                    Label {
                        textFormat: Text.PlainText
                        id: titleText
                        objectName: "listTitleText"
                        text: header.titleLine.title
                        font: Theme.font("title2")
                        color: Theme.colors.ink
                        elide: Text.ElideRight
                        Layout.maximumWidth: titleButton.width - 16
                    }
                    KitSymbol {
                        visible: titleButton.enabled
                        symbol: "chevron.down"
                        size: 10
                        color: Theme.colors.inkFaint
                        Layout.alignment: Qt.AlignVCenter
                        Accessible.ignored: true
                    }
                    Item { Layout.fillWidth: true }
                }
                onClicked: header.made("titleMenu", titleMenuComponent, titleButton).open()
            }

            Label {
                textFormat: Text.PlainText
                objectName: "listSubtitle"
                text: header.titleLine.subtitle
                font: Theme.font("footnote")
                color: Theme.colors.inkFaint
                visible: text.length > 0 && header.width > 360
            }

            // During a search: how many it found, and where it looks.
            Label {
                textFormat: Text.PlainText
                objectName: "searchStatus"
                visible: header.searching
                text: header.searching ? header.scope.statusText : ""
                font: Theme.tokenFont("metaDigits")
                color: Theme.colors.inkFaint
                ToolTip.visible: statusHover.hovered
                ToolTip.delay: 600
                ToolTip.text: header.searching ? header.scope.statusTooltip : ""
                HoverHandler { id: statusHover }
            }
            // The count is said once the search's results are in and the typing has paused, and
            // again only when it changes.
            Announcer {
                id: countAnnouncer
                objectName: "searchCountAnnouncement"
                property string said
                readonly property string settled: header.searching && header.scope.resultsIn ? header.scope.statusText : ""
                onSettledChanged: if (settled.length > 0) countPause.restart()
                Connections {
                    target: header
                    function onSearchingChanged() { if (!header.searching) countAnnouncer.said = "" }
                }
                Timer {
                    id: countPause
                    interval: 700
                    onTriggered: {
                        const count = countAnnouncer.settled
                        if (count.length === 0 || count === countAnnouncer.said) return
                        countAnnouncer.said = count
                        countAnnouncer.say(count)
                    }
                }
            }

            // Snoozed messages: a moon with their number; an entry brings its message back now.
            AbstractButton {
                id: snoozedButton
                objectName: "snoozedButton"
                visible: header.titleLine.showsSnoozed && !header.searching
                hoverEnabled: true
                Accessible.role: Accessible.ButtonMenu
                Accessible.name: header.titleLine.snoozedAccessibleLabel
                ToolTip.visible: hovered
                ToolTip.text: header.titleLine.snoozedTooltip
                implicitHeight: 26
                implicitWidth: snoozedRow.implicitWidth + 12
                background: Rectangle {
                    radius: 6
                    color: snoozedButton.hovered || (header.snoozedMenu && header.snoozedMenu.visible) ? Theme.alpha(Theme.colors.ink, 0.07) : "transparent"
                }
                contentItem: Item {
                    Row {
                        id: snoozedRow
                        anchors.centerIn: parent
                        spacing: 4
                        KitSymbol { anchors.verticalCenter: parent.verticalCenter; symbol: "moon.zzz"; size: 12; color: Theme.colors.snoozed }
                        Label {
                            textFormat: Text.PlainText
                            objectName: "snoozedLabel"
                            text: header.titleLine.snoozedLabel
                            font.pixelSize: 11
                            color: Theme.colors.snoozed
                        }
                    }
                }
                onClicked: header.made("snoozedMenu", snoozedMenuComponent, snoozedButton).open()
            }

            // The quick filter as a menu, with each filter's count; the funnel fills while one is on.
            ToolButton {
                id: filterButton
                objectName: "filterMenuButton"
                Accessible.role: Accessible.ButtonMenu
                Accessible.name: "Filter"
                Accessible.description: header.quickFilters.value
                ToolTip.visible: hovered
                ToolTip.text: header.quickFilters.tooltip
                implicitWidth: 32
                implicitHeight: 32
                contentItem: Item {
                    KitSymbol {
                        anchors.centerIn: parent
                        symbol: header.quickFilters.symbol
                        size: 17
                        color: header.quickFilters.active ? Theme.colors.accent : Theme.colors.inkSoft
                    }
                }
                onClicked: header.made("filterMenu", filterMenuComponent, filterButton).open()
            }

            ToolButton {
                id: viewButton
                objectName: "viewOptionsButton"
                Accessible.name: "View options"
                ToolTip.visible: hovered
                ToolTip.text: "View Options"
                implicitWidth: 32
                implicitHeight: 32
                contentItem: Item {
                    KitSymbol { anchors.centerIn: parent; symbol: "ellipsis.circle"; size: 18; color: Theme.colors.inkSoft }
                }
                onClicked: header.madeViewMenu().open()
            }
        }

        // The inbox tabs, scrolled so the chosen one stays in view. When they don't all fit, the
        // wheel scrolls them, a fade marks the edge with more beyond it, and the menu at the end
        // lists every tab.
        RowLayout {
            visible: header.strip.shown
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 8
            Layout.bottomMargin: 4
            Layout.preferredHeight: visible ? 30 : 0
            spacing: 2
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                ListView {
                    id: tabStrip
                    objectName: "tabStrip"
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    spacing: 4
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    // One pill per tab, kept as the tabs change (their counts change with every row
                    // archived or read): pills made afresh for each change were each told to a screen
                    // reader anew, a flood that drowned what the action itself had to say.
                    model: header.strip.tabs.length
                    readonly property bool overflows: contentWidth > width + 0.5
                    // The mouse wheel turns the strip sideways, within its ends, while the tabs
                    // don't fit.
                    WheelHandler {
                        enabled: tabStrip.overflows
                        acceptedDevices: PointerDevice.Mouse
                        orientation: Qt.Vertical
                        target: null
                        onWheel: (event) => {
                            const end = tabStrip.originX + Math.max(0, tabStrip.contentWidth - tabStrip.width)
                            tabScroll.stop()
                            tabStrip.contentX = Math.max(tabStrip.originX, Math.min(end, tabStrip.contentX - event.angleDelta.y / 2))
                        }
                    }
                    // A tab chosen elsewhere (the title menu, a key) scrolls into view: the least
                    // scroll that shows it clear of the edge's fade, eased unless motion is reduced.
                    readonly property int chosen: {
                        const tabs = header.strip.tabs
                        for (let i = 0; i < tabs.length; ++i) if (tabs[i].selected) return i
                        return -1
                    }
                    onChosenChanged: if (chosen >= 0) Qt.callLater(reveal, true)
                    // A tab more or less makes the pills afresh, which puts the strip back at its
                    // start: the chosen tab is brought back within the same change, before a frame or
                    // a click finds the strip at its start, and again once the layout has settled.
                    onModelChanged: {
                        reveal(false)
                        Qt.callLater(reveal, false)
                    }
                    function reveal(eased) {
                        if (chosen < 0 || count === 0) return
                        const from = contentX
                        positionViewAtIndex(chosen, ListView.Contain)
                        const pill = itemAtIndex(chosen)
                        if (pill && overflows) {
                            const clear = 24
                            const end = originX + contentWidth - width
                            if (pill.x - clear < contentX) contentX = Math.max(originX, pill.x - clear)
                            else if (pill.x + pill.width + clear > contentX + width) contentX = Math.min(end, pill.x + pill.width + clear - width)
                        }
                        const to = contentX
                        if (!eased || header.reduceMotion || from === to) return
                        contentX = from
                        tabScroll.to = to
                        tabScroll.restart()
                    }
                    NumberAnimation { id: tabScroll; target: tabStrip; property: "contentX"; duration: 180; easing.type: Easing.InOutQuad }
                    // After the pills: a new tab, made in the tab editor over the window.
                    footer: Item {
                        id: newTabSlot
                        width: newTabButton.width + 4
                        height: tabStrip.height
                        QuietIconButton {
                            id: newTabButton
                            objectName: "newTabButton"
                            x: 4
                            anchors.verticalCenter: parent.verticalCenter
                            // A Tab stop only while the strip shows it whole: scrolled out of
                            // sight, the menu at the end offers "New Tab…".
                            readonly property bool inView: newTabSlot.x + x >= tabStrip.contentX - 0.5 &&
                                                           newTabSlot.x + x + width <= tabStrip.contentX + tabStrip.width + 0.5
                            focusPolicy: inView ? Qt.TabFocus : Qt.NoFocus
                            symbol: "plus"
                            size: 22
                            tint: Theme.colors.inkFaint
                            tooltip: "New Tab…"
                            Accessible.name: "New Tab"
                            onClicked: header.strip.newTab()
                        }
                    }
                    delegate: TabPill {
                        required property int index
                        // The tabs can change (or go) before the strip drops its pill.
                        readonly property var tab: header.strip.tabs[index] || ({})
                        objectName: "tab_" + (tab.id || "")
                        title: tab.title || ""
                        symbol: tab.symbol || ""
                        badge: tab.unread || ""
                        selected: tab.selected || false
                        help: tab.help || ""
                        Accessible.name: tab.accessibleName || ""
                        onClicked: header.strip.selectTab(tab.id)
                        TapHandler {
                            enabled: tab.custom || false
                            acceptedButtons: Qt.RightButton
                            onTapped: header.made("tabMenu", tabMenuComponent, header).openFor(tab, parent)
                        }
                    }
                }

                Rectangle {
                    objectName: "tabStripStartFade"
                    visible: tabStrip.overflows && tabStrip.contentX > tabStrip.originX + 0.5
                    anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                    width: 20
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.colors.page }
                        GradientStop { position: 1; color: Theme.alpha(Theme.colors.page, 0) }
                    }
                }
                Rectangle {
                    objectName: "tabStripEndFade"
                    visible: tabStrip.overflows && tabStrip.contentX + tabStrip.width < tabStrip.originX + tabStrip.contentWidth - 0.5
                    anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                    width: 20
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.alpha(Theme.colors.page, 0) }
                        GradientStop { position: 1; color: Theme.colors.page }
                    }
                }
            }
            QuietIconButton {
                id: moreTabsButton
                objectName: "moreTabsButton"
                visible: tabStrip.overflows
                Layout.alignment: Qt.AlignVCenter
                symbol: "chevron.down"
                size: 22
                tint: Theme.colors.inkSoft
                tooltip: "All Tabs"
                Accessible.role: Accessible.ButtonMenu
                Accessible.name: "All Tabs"
                onClicked: header.made("tabsMenu", tabsMenuComponent, moreTabsButton).open()
            }
        }

        // The quick filters in one row, the operator menu at its end during a search. When the
        // column is too narrow for every chip the row gives way: only the operator menu stays,
        // at the trailing end, during a search; otherwise the row takes no room at all.
        RowLayout {
        id: filterBar
        // The chips' width as last laid out: a hidden row measures nothing, so it keeps what it
        // measured while shown.
        property real chipsWidth: 0
        // What the chips and, during a search, the menu need side by side.
        readonly property bool chipsFit: chipsWidth + (operatorMenu.active ? 8 + operatorMenu.implicitWidth : 0) <= width
        // Stays in the layout even when empty, so that it keeps the column's width to measure by.
        readonly property bool empty: !chipsFit && !operatorMenu.active
        Layout.fillWidth: true
        Layout.preferredHeight: empty ? 0 : implicitHeight
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.bottomMargin: empty ? 0 : 8
        spacing: 6
        Row {
            id: chips
            objectName: "quickFilters"
            visible: filterBar.chipsFit
            Layout.fillWidth: true
            spacing: 6
            // Taken after the change settles: written at once, it would re-enter chipsFit while
            // that is still deciding whether the row shows.
            function measure() { if (visible) filterBar.chipsWidth = implicitWidth }
            onImplicitWidthChanged: Qt.callLater(measure)
            onVisibleChanged: Qt.callLater(measure)
            Repeater {
                // Over the count, not the list: the list is made anew at every choice, and chips
                // made anew would drop the keyboard focus from the one just chosen, its new state
                // unsaid.
                model: header.quickFilters.chips.length
                // One filter of several: a radio button, whose role and state a screen reader
                // says (a control's role comes from its type; one set in QML doesn't reach it).
                delegate: T.RadioButton {
                    id: chip
                    required property int index
                    readonly property var modelData: header.quickFilters.chips[index]
                    objectName: "filter_" + modelData.name
                    hoverEnabled: true
                    // The button's own check carries the state a screen reader tells; a click
                    // still only asks, and the model keeps one chip on.
                    checkable: false
                    autoExclusive: false
                    checked: modelData.active
                    Accessible.name: modelData.accessibleName
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: modelData.tooltip
                    implicitHeight: 26
                    implicitWidth: chipRow.implicitWidth + 20
                    background: Rectangle {
                        radius: height / 2
                        color: chip.modelData.active ? Theme.colors.accentWash
                             : chip.hovered ? Theme.alpha(Theme.colors.ink, 0.07) : "transparent"
                        border.color: chip.modelData.active ? Theme.alpha(Theme.colors.accent, 0.45) : Theme.colors.rule
                    }
                    contentItem: Item {
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 5
                            Label {
                                textFormat: Text.PlainText
                                text: chip.modelData.title
                                font: Theme.font("footnote")
                                color: chip.modelData.active ? Theme.colors.accent : Theme.colors.inkSoft
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "filterCount"
                                visible: text.length > 0
                                text: chip.modelData.count
                                font: Theme.font("footnote", true)
                                color: chip.modelData.active ? Theme.colors.accent : Theme.colors.inkFaint
                            }
                        }
                    }
                    // The All chip, not a second click, brings back the whole list.
                    onClicked: header.quickFilters.choose(chip.modelData.name)
                }
            }
        }
        Item { visible: !filterBar.chipsFit; Layout.fillWidth: true }
        OnDemandLoader {
            id: operatorMenu
            active: header.searching
            visible: active
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            file: "SearchOperatorMenu.qml"
            properties: ({ scope: Qt.binding(() => header.scope) })
        }
        }

        // Where the search looks and which show-only filters are on.
        OnDemandLoader {
            active: header.searching
            visible: active
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 4
            file: "SearchScopeBar.qml"
            properties: ({ scope: Qt.binding(() => header.scope) })
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.colors.rule
    }

    // The header's menus and the tab's delete question are made when first opened, then kept:
    // the window's first frame doesn't wait for them.
    property var titleMenu: null
    property var snoozedMenu: null
    property var filterMenu: null
    property var viewMenu: null
    property var tabMenu: null
    property var tabsMenu: null
    property var deleteQuestion: null
    function made(name, component, owner) {
        if (!header[name]) header[name] = component.createObject(owner)
        return header[name]
    }
    Component {
        id: titleMenuComponent
        Menu {
            y: titleButton.height
            Repeater {
                model: header.titleLine.titleMenu
                // Section headings ("Show", "Tab") are shown, never chosen.
                delegate: MenuItem {
                    required property var modelData
                    text: modelData.title
                    enabled: !modelData.heading
                    checkable: !modelData.heading
                    checked: modelData.checked
                    font: modelData.heading ? Theme.font("caption", true) : Theme.font("body")
                    palette.disabled.windowText: Theme.colors.inkFaint
                    onTriggered: header.titleLine.chooseTitle(modelData.action)
                }
            }
        }
    }
    Component {
        id: snoozedMenuComponent
        Menu {
            objectName: "snoozedMenu"
            y: snoozedButton.height
            MenuItem {
                enabled: false
                text: header.titleLine.snoozedHeading
                font: Theme.font("caption", true)
            }
            Repeater {
                model: header.titleLine.snoozedEntries
                delegate: MenuItem {
                    required property string modelData
                    required property int index
                    objectName: "snoozedEntry_" + index
                    text: modelData
                    onTriggered: header.titleLine.unsnooze(index)
                }
            }
        }
    }
    Component {
        id: filterMenuComponent
        Menu {
            objectName: "filterMenu"
            y: filterButton.height
            MenuItem { enabled: false; text: "Show"; font: Theme.font("caption", true) }
            Repeater {
                model: header.quickFilters.menu
                delegate: MenuItem {
                    required property var modelData
                    objectName: "filterMenu_" + modelData.name
                    text: modelData.title
                    icon.source: "image://symbol/" + modelData.symbol
                    icon.color: Theme.colors.inkSoft
                    checkable: true
                    checked: modelData.checked
                    onTriggered: header.quickFilters.choose(modelData.name)
                }
            }
        }
    }
    // The view menu's file is compiled when it first opens, not with the window.
    function madeViewMenu() {
        if (!header.viewMenu) {
            const menu = Qt.createComponent("ListViewMenu.qml").createObject(viewButton, {
                viewOptions: header.viewOptions, listStyle: header.listStyle })
            menu.viewOptions = Qt.binding(() => header.viewOptions)
            menu.listStyle = Qt.binding(() => header.listStyle)
            menu.pages = Qt.binding(() => header.pages)
            menu.y = Qt.binding(() => viewButton.height)
            menu.openPage.connect((page) => header.openPage(page))
            header.viewMenu = menu
        }
        return header.viewMenu
    }

    // Every tab, for a strip too narrow to show them all: choosing one selects it, and the strip
    // scrolls to it.
    Component {
        id: tabsMenuComponent
        Menu {
            id: tabsMenu
            objectName: "tabsMenu"
            y: moreTabsButton.height
            x: moreTabsButton.width - width
            // Put at their places by index: a Repeater's entries made again (as the tabs change)
            // would land below "New Tab…".
            Instantiator {
                model: header.strip.tabs
                delegate: MenuItem {
                    required property var modelData
                    objectName: "tabsMenu_" + modelData.id
                    text: modelData.title
                    checkable: true
                    checked: modelData.selected
                    onTriggered: header.strip.selectTab(modelData.id)
                }
                onObjectAdded: (index, object) => tabsMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => tabsMenu.takeItem(index)
            }
            MenuSeparator {}
            MenuItem { objectName: "tabsMenuNewTab"; text: "New Tab\u2026"; onTriggered: header.strip.newTab() }
        }
    }

    // A custom tab's menu: its editor, its place in the strip, and deleting it (a tab that rules
    // use asks first).
    Component {
        id: tabMenuComponent
        Menu {
            id: tabMenu
            objectName: "tabMenu"
            property string tabID
            property bool first: false
            property bool last: false
            function openFor(tab, item) {
                tabID = tab.id
                first = tab.first
                last = tab.last
                popup(item, 0, item.height)
            }
            MenuItem { objectName: "editTab"; text: "Edit Tab…"; onTriggered: header.strip.editTab(tabMenu.tabID) }
            MenuItem { objectName: "moveTabLeft"; text: "Move Left"; enabled: !tabMenu.first; onTriggered: header.strip.moveTab(tabMenu.tabID, -1) }
            MenuItem { objectName: "moveTabRight"; text: "Move Right"; enabled: !tabMenu.last; onTriggered: header.strip.moveTab(tabMenu.tabID, 1) }
            MenuSeparator {}
            MenuItem {
                objectName: "deleteTab"
                text: "Delete Tab…"
                onTriggered: {
                    const question = header.strip.deleteTabQuestion(tabMenu.tabID)
                    if (question.length === 0) return header.strip.deleteTab(tabMenu.tabID)
                    const confirm = header.made("deleteQuestion", deleteQuestionComponent, header)
                    confirm.tabID = tabMenu.tabID
                    confirm.text = question
                    confirm.open()
                }
            }
        }
    }
    Component {
        id: deleteQuestionComponent
        Dialog {
            id: deleteQuestion
            objectName: "deleteTabQuestion"
            property string tabID
            property alias text: questionText.text
            parent: Overlay.overlay
            anchors.centerIn: parent
            modal: true
            title: "Delete this tab?"
            Label { id: questionText; textFormat: Text.PlainText; wrapMode: Text.Wrap; width: 320; color: Theme.colors.ink }
            footer: DialogButtonBox {
                Button { text: "Cancel"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
                Button { objectName: "confirmDeleteTab"; text: "Delete"; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
            }
            onAccepted: header.strip.deleteTab(tabID)
        }
    }
}
