// The organiser's editors as sheets over the main window: the rule, tab and filter sheets, each
// open exactly while its slot on the organiser holds a record, built afresh for each record, and
// emptying the slot when it closes, however it closes. The main window loads this by file name.
import QtQuick
import Corvane.Organizer

Item {
    id: sheets
    required property var store
    // A sheet is up: the window's own keys wait.
    readonly property bool shown: slots.ruleShown || slots.tabEditor !== null || slots.filterEditor !== null

    OrganizerSheetsModel { id: slots; store: sheets.store }

    Loader {
        id: ruleSheet
        onLoaded: {
            item.closed.connect(sheets.answered(slots.closeRule))
            item.open()
        }
    }
    Loader {
        id: tabSheet
        onLoaded: {
            item.closed.connect(sheets.answered(slots.closeTab))
            item.open()
        }
    }
    Loader {
        id: filterSheet
        onLoaded: {
            item.closed.connect(sheets.answered(slots.closeFilter))
            item.open()
        }
    }

    // A sheet that closes as its window goes (a screenshot's second view of the window, which shows
    // the sheets too) is nobody's answer: the record stays for the window the person sees.
    function answered(close) {
        return function() {
            if (sheets && sheets.Window.window && sheets.Window.window.visible) close()
        }
    }

    // A loader lets its old sheet go only after the closing sheet's own signal has run.
    function presentRule() {
        if (slots.ruleShown) ruleSheet.setSource("RuleEditorView.qml", { store: sheets.store })
        else ruleSheet.source = ""
    }
    function presentTab() {
        if (slots.tabEditor) tabSheet.setSource("CustomTabEditor.qml", { editor: slots.tabEditor, store: sheets.store })
        else tabSheet.source = ""
    }
    function presentFilter() {
        if (slots.filterEditor) filterSheet.setSource("SmartMailboxEditor.qml", { editor: slots.filterEditor, store: sheets.store })
        else filterSheet.source = ""
    }
    Connections {
        target: slots
        function onRuleChanged() { sheets.presentRule() }
        function onTabEditorChanged() { sheets.presentTab() }
        function onFilterEditorChanged() { sheets.presentFilter() }
    }
    Component.onCompleted: {
        presentRule()
        presentTab()
        presentFilter()
    }
}
