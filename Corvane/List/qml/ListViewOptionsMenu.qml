import QtQuick
import QtQuick.Controls

// The list's view options: conversations, grouping, density, preview lines, text size and the
// row extras; each writes its setting and the list follows at once.
Menu {
    id: menu
    required property var controller
    objectName: "viewOptionsMenu"

    MenuItem { text: "Show Conversations"; checkable: true; checked: menu.controller.conversationView; onTriggered: menu.controller.setConversationView(!menu.controller.conversationView) }
    MenuItem {
        text: "Group by Sender"
        visible: menu.controller.showsTabs
        height: visible ? implicitHeight : 0
        checkable: true
        checked: menu.controller.groupBySender
        onTriggered: menu.controller.setGroupBySender(!menu.controller.groupBySender)
    }
    MenuItem { text: "VIPs First"; checkable: true; checked: menu.controller.vipsFirst; onTriggered: menu.controller.setSetting("listVIPsFirst", !menu.controller.vipsFirst) }
    MenuSeparator {}
    Menu {
        title: "Density"
        Repeater {
            model: [["compact", "Compact"], ["standard", "Standard"], ["comfortable", "Comfortable"]]
            delegate: MenuItem {
                required property var modelData
                objectName: "density_" + modelData[0]
                text: modelData[1]
                checkable: true
                checked: menu.controller.rowDensity === modelData[0]
                onTriggered: menu.controller.setRowDensity(modelData[0])
            }
        }
    }
    Menu {
        title: "Preview"
        Repeater {
            model: [[0, "None"], [1, "One Line"], [2, "Two Lines"]]
            delegate: MenuItem {
                required property var modelData
                text: modelData[1]
                checkable: true
                checked: menu.controller.previewLines === modelData[0]
                onTriggered: menu.controller.setPreviewLines(modelData[0])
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
                checked: menu.controller.textSize === modelData[0]
                onTriggered: menu.controller.setTextSize(modelData[0])
            }
        }
    }
    MenuSeparator {}
    MenuItem { text: "Attachment Chips"; checkable: true; checked: menu.controller.showsChips; onTriggered: menu.controller.setSetting("listShowAttachmentChips", !menu.controller.showsChips) }
    MenuItem { text: "Hover Actions"; checkable: true; checked: menu.controller.hoverActions; onTriggered: menu.controller.setSetting("listHoverActions", !menu.controller.hoverActions) }
}
