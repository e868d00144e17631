// The custom tabs section (CustomTabsSettingsSection, the tab being edited an EditingTab) and the
// sidebar section (SidebarSettingsSection).
// The Inbox pane's organiser sections: "Your Tabs" (the custom tabs in order, each to edit, move
// or delete, and Add Tab…) and "Sidebar" (Show To Reply, the filters to edit or delete, and Add
// Filter…). The editors open over the settings window on a copy.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Organizer

ColumnLayout {
    id: sections
    readonly property var store: ApplicationWindow.window ? ApplicationWindow.window.store : null
    property var menuTab: null
    property var menuFilter: null
    spacing: 18

    OrganizerListsSettingsModel { id: lists; store: sections.store }

    PrefSection {
        header: "Your Tabs"
        footer: "Your tabs come first: matching mail leaves Primary, Updates, Promotions and Paper Trail."
        Repeater {
            model: lists.tabs
            delegate: OrganizerItemRow {
                required property var modelData
                objectName: "customTabRow"
                item: modelData
                onEdit: lists.editTab(modelData.id)
                onMenuRequested: (x, y) => {
                    sections.menuTab = modelData
                    tabMenu.popup(this, x, y)
                }
            }
        }
        PrefAnchor {
            setting: "customTabs"
            Layout.fillWidth: true
            implicitHeight: addTab.implicitHeight
            TandrelButton {
                id: addTab
                objectName: "addTabButton"
                kind: "quiet"
                text: "Add Tab…"
                onClicked: lists.addTab()
            }
        }
    }

    PrefSection {
        header: "Sidebar"
        footer: "To Reply lists conversations where someone asked you something. Filters gather Inbox mail without moving it on the server."
        PrefSwitch {
            setting: "toReply"
            label: "Show To Reply"
            checked: lists.showToReply
            onToggled: (on) => lists.setShowToReply(on)
        }
        Repeater {
            model: lists.filters
            delegate: OrganizerItemRow {
                required property var modelData
                objectName: "sidebarFilterRow"
                item: modelData
                onEdit: lists.editFilter(modelData.id)
                onMenuRequested: (x, y) => {
                    sections.menuFilter = modelData
                    filterMenu.popup(this, x, y)
                }
            }
        }
        PrefAnchor {
            setting: "sidebarFilters"
            Layout.fillWidth: true
            implicitHeight: addFilter.implicitHeight
            TandrelButton {
                id: addFilter
                objectName: "addFilterButton"
                kind: "quiet"
                text: "Add Filter…"
                onClicked: lists.addFilter()
            }
        }
    }

    Menu {
        id: tabMenu
        objectName: "customTabRowMenu"
        MenuItem {
            objectName: "tabMenuMoveLeft"
            text: "Move Left"
            enabled: sections.menuTab !== null && sections.menuTab.canMoveLeft
            onTriggered: lists.moveTab(sections.menuTab.id, -1)
        }
        MenuItem {
            objectName: "tabMenuMoveRight"
            text: "Move Right"
            enabled: sections.menuTab !== null && sections.menuTab.canMoveRight
            onTriggered: lists.moveTab(sections.menuTab.id, 1)
        }
        MenuSeparator {}
        MenuItem {
            objectName: "tabMenuDelete"
            text: "Delete Tab"
            onTriggered: lists.deleteTab(sections.menuTab.id)
        }
    }
    Menu {
        id: filterMenu
        objectName: "sidebarFilterRowMenu"
        MenuItem {
            objectName: "filterMenuDelete"
            text: "Delete Filter"
            onTriggered: lists.deleteFilter(sections.menuFilter.id)
        }
    }

    Loader {
        id: tabSheet
        onLoaded: {
            item.closed.connect(lists.closeTab)
            item.open()
        }
    }
    Loader {
        id: filterSheet
        onLoaded: {
            item.closed.connect(lists.closeFilter)
            item.open()
        }
    }
    Connections {
        target: lists
        function onTabEditorChanged() {
            if (lists.tabEditor) tabSheet.setSource("CustomTabEditor.qml", { editor: lists.tabEditor, store: sections.store })
            else tabSheet.source = ""
        }
        function onFilterEditorChanged() {
            if (lists.filterEditor) filterSheet.setSource("SmartMailboxEditor.qml", { editor: lists.filterEditor, store: sections.store })
            else filterSheet.source = ""
        }
    }
}
