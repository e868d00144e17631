import QtQuick
import QtQuick.Controls

// The list's view options: conversations, grouping, density, preview lines, text size and the
// row extras; each writes its setting and the list follows at once.
Menu {
    id: optionsMenu
    required property var controller
    // The list pages that are there to open ("subscriptions", "attachments").
    property var pages: []
    objectName: "viewOptionsMenu"
    signal openPage(string page)

    MenuItem { text: "Show Conversations"; checkable: true; checked: optionsMenu.controller.conversationView; onTriggered: optionsMenu.controller.setConversationView(!optionsMenu.controller.conversationView) }
    MenuItem {
        text: "Group by Sender"
        visible: optionsMenu.controller.showsTabs
        height: visible ? implicitHeight : 0
        checkable: true
        checked: optionsMenu.controller.groupBySender
        onTriggered: optionsMenu.controller.setGroupBySender(!optionsMenu.controller.groupBySender)
    }
    MenuItem { text: "VIPs First"; checkable: true; checked: optionsMenu.controller.vipsFirst; onTriggered: optionsMenu.controller.setSetting("listVIPsFirst", !optionsMenu.controller.vipsFirst) }
    MenuSeparator {}
    Repeater {
        model: [["compact", "Compact"], ["standard", "Standard"], ["comfortable", "Comfortable"]]
        delegate: MenuItem {
            required property var modelData
            objectName: "density_" + modelData[0]
            text: modelData[1]
            checkable: true
            checked: optionsMenu.controller.rowDensity === modelData[0]
            onTriggered: optionsMenu.controller.setRowDensity(modelData[0])
        }
    }
    MenuSeparator {}
    Menu {
        title: "Preview"
        Repeater {
            model: [[0, "None"], [1, "One Line"], [2, "Two Lines"]]
            delegate: MenuItem {
                required property var modelData
                text: modelData[1]
                checkable: true
                checked: optionsMenu.controller.previewLines === modelData[0]
                onTriggered: optionsMenu.controller.setPreviewLines(modelData[0])
            }
        }
    }
    Menu {
        title: "Text Size"
        Repeater {
            model: [["small", "Small"], ["medium", "Medium"], ["large", "Large"], ["extraLarge", "Extra Large"]]
            delegate: MenuItem {
                required property var modelData
                text: modelData[1]
                checkable: true
                checked: optionsMenu.controller.textSize === modelData[0]
                onTriggered: optionsMenu.controller.setTextSize(modelData[0])
            }
        }
    }
    MenuSeparator {}
    MenuItem { text: "Attachment Chips"; checkable: true; checked: optionsMenu.controller.showsChips; onTriggered: optionsMenu.controller.setSetting("listShowAttachmentChips", !optionsMenu.controller.showsChips) }
    MenuItem { text: "Hover Actions"; checkable: true; checked: optionsMenu.controller.hoverActions; onTriggered: optionsMenu.controller.setSetting("listHoverActions", !optionsMenu.controller.hoverActions) }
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
