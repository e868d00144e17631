import QtQuick
import QtQuick.Controls

// The list's view options: conversations, grouping, VIPs first, density, preview lines and the
// list pages; each writes its setting and the list follows at once.
Menu {
    id: optionsMenu
    // Its choices (ListViewMenuController) and the list's look (ListStyleController).
    required property var viewOptions
    required property var listStyle
    // The list pages that are there to open ("subscriptions", "attachments").
    property var pages: []
    objectName: "viewOptionsMenu"
    signal openPage(string page)

    MenuItem { objectName: "conversationsOption"; text: "Conversations"; checkable: true; checked: optionsMenu.viewOptions.conversationView; onTriggered: optionsMenu.viewOptions.setConversationView(!optionsMenu.viewOptions.conversationView) }
    MenuItem {
        objectName: "groupBySenderOption"
        text: optionsMenu.viewOptions.groupBySenderTitle
        visible: text.length > 0
        height: visible ? implicitHeight : 0
        checkable: true
        checked: optionsMenu.viewOptions.groupBySender
        onTriggered: optionsMenu.viewOptions.setGroupBySender(!optionsMenu.viewOptions.groupBySender)
    }
    MenuItem {
        objectName: "vipsFirstOption"
        text: "Show VIPs First"
        visible: optionsMenu.viewOptions.inboxSelected
        height: visible ? implicitHeight : 0
        enabled: optionsMenu.viewOptions.hasVips
        checkable: true
        checked: optionsMenu.listStyle.vipsFirst
        onTriggered: optionsMenu.listStyle.setSetting("listVIPsFirst", !optionsMenu.listStyle.vipsFirst)
    }
    MenuSeparator {}
    // The two pickers, each under its title.
    MenuItem { text: "Density"; enabled: false }
    Repeater {
        model: [["compact", "Compact"], ["standard", "Standard"], ["comfortable", "Comfortable"]]
        delegate: MenuItem {
            required property var modelData
            objectName: "density_" + modelData[0]
            text: modelData[1]
            checkable: true
            checked: optionsMenu.listStyle.rowDensity === modelData[0]
            onTriggered: optionsMenu.listStyle.setRowDensity(modelData[0])
        }
    }
    MenuItem { text: "Preview"; enabled: false }
    Repeater {
        model: [[0, "None"], [1, "1 Line"], [2, "2 Lines"]]
        delegate: MenuItem {
            required property var modelData
            objectName: "preview_" + modelData[0]
            text: modelData[1]
            checkable: true
            checked: optionsMenu.listStyle.previewLines === modelData[0]
            onTriggered: optionsMenu.listStyle.setPreviewLines(modelData[0])
        }
    }
    MenuSeparator { visible: optionsMenu.pages.length > 0; height: visible ? implicitHeight : 0 }
    Repeater {
        model: [["subscriptions", "Subscriptions…"], ["attachments", "Attachments…"]]
        delegate: MenuItem {
            required property var modelData
            objectName: "openPage_" + modelData[0]
            text: modelData[1]
            visible: optionsMenu.pages.indexOf(modelData[0]) >= 0
            height: visible ? implicitHeight : 0
            onTriggered: optionsMenu.openPage(modelData[0])
        }
    }
}
