// A RuleRow per rule (the one being edited an EditingRule) and an ActivityRow per activity entry.
// Settings › Rules: the rules in the order they run, each with its switch, summary and Edit…,
// a menu to move or delete it, Add Rule…, and the recent activity with Clear Activity. The rule
// editor opens over the settings window on a copy of the rule.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.Organizer

ColumnLayout {
    id: pane
    readonly property var store: ApplicationWindow.window ? ApplicationWindow.window.store : null
    property int menuIndex: -1
    spacing: 18

    RulesSettingsModel { id: rules; store: pane.store }

    PrefSection {
        header: "Rules"
        footer: rules.footer
        Text {
            objectName: "noRules"
            visible: rules.count === 0
            textFormat: Text.PlainText
            text: "No rules yet. Right-click a message ▸ Create Rule from Selection… to start from it."
            font: Theme.font("body")
            color: Theme.colors.inkSoft
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        // As tall as all the rules; only the rows on screen are made, in a list that keeps
        // itself over the visible part of the area as the pane scrolls.
        Item {
            id: ruleArea
            readonly property real rowHeight: 44
            property Flickable scroller: null
            // Without a scrolling pane around it (none found once made) every row shows.
            property bool unscrolled: false
            readonly property real shownTop: {
                if (!scroller) return 0
                const origin = ruleArea.mapToItem(scroller.contentItem, 0, 0).y
                return Math.max(0, Math.min(scroller.contentY - origin, height - ruleList.height))
            }
            visible: rules.count > 0
            Layout.fillWidth: true
            implicitHeight: rules.count * rowHeight
            Component.onCompleted: {
                for (let item = parent; item; item = item.parent)
                    if (item instanceof Flickable) { scroller = item; return }
                unscrolled = true
            }
            ListView {
                id: ruleList
                width: parent.width
                y: ruleArea.shownTop
                // Nothing is made before the pane is known.
                height: ruleArea.scroller ? Math.min(ruleArea.height, ruleArea.scroller.height)
                                          : ruleArea.unscrolled ? ruleArea.height : 0
                interactive: false
                clip: true
                model: rules.rules
                contentY: y
                onContentYChanged: if (contentY !== y) contentY = y
            delegate: Item {
                id: ruleRow
                required property var modelData
                required property int index
                objectName: "ruleRow"
                width: ruleList.width
                height: ruleArea.rowHeight
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.accessibleName

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onDoubleClicked: (mouse) => { if (mouse.button === Qt.LeftButton) rules.editRule(ruleRow.modelData.id) }
                    onClicked: (mouse) => {
                        if (mouse.button !== Qt.RightButton) return
                        pane.menuIndex = ruleRow.index
                        ruleMenu.popup(ruleRow, mouse.x, mouse.y)
                    }
                }
                RowLayout {
                    anchors.fill: parent
                    spacing: 10
                    CheckBox {
                        objectName: "ruleEnabled"
                        checked: ruleRow.modelData.enabled
                        // Shows the stored state only: a click asks, the book answers.
                        checkable: false
                        padding: 0
                        Accessible.name: ruleRow.modelData.name
                        hoverEnabled: true
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: ruleRow.modelData.toggleHelp
                        onClicked: rules.setEnabled(ruleRow.modelData.id, !ruleRow.modelData.enabled)
                    }
                    ColumnLayout {
                        id: ruleTexts
                        spacing: 2
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        Text {
                            objectName: "ruleRowName"
                            textFormat: Text.PlainText
                            text: ruleRow.modelData.name
                            font: Theme.font("body")
                            color: ruleRow.modelData.enabled ? Theme.colors.ink : Theme.colors.inkFaint
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Layout.fillWidth: true
                        }
                        Text {
                            objectName: "ruleRowSummary"
                            textFormat: Text.PlainText
                            text: ruleRow.modelData.summary
                            font: Theme.font("caption")
                            color: Theme.colors.inkSoft
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Layout.fillWidth: true
                            HoverHandler { id: summaryHover }
                            ToolTip.visible: summaryHover.hovered
                            ToolTip.delay: 600
                            ToolTip.text: ruleRow.modelData.conditions
                        }
                    }
                    TandrelButton {
                        id: ruleEdit
                        objectName: "ruleRowEdit"
                        kind: "quiet"
                        text: "Edit…"
                        Layout.leftMargin: 8
                        onClicked: rules.editRule(ruleRow.modelData.id)
                    }
                }
            }
            }
        }
        PrefAnchor {
            setting: "rules"
            Layout.fillWidth: true
            implicitHeight: addRule.implicitHeight
            TandrelButton {
                id: addRule
                objectName: "addRuleButton"
                kind: "quiet"
                text: "Add Rule…"
                onClicked: rules.addRule()
            }
        }
    }

    PrefSection {
        objectName: "ruleActivitySection"
        visible: rules.activity.length > 0
        PrefAnchor {
            setting: "ruleActivity"
            Layout.fillWidth: true
            implicitHeight: activityColumn.implicitHeight
            ColumnLayout {
                id: activityColumn
                width: parent.width
                spacing: 8
                AbstractButton {
                    id: disclosure
                    objectName: "ruleActivityDisclosure"
                    property bool expanded: false
                    Layout.fillWidth: true
                    implicitHeight: disclosureRow.implicitHeight
                    Accessible.name: "Recent Activity"
                    onClicked: expanded = !expanded
                    contentItem: Row {
                        id: disclosureRow
                        spacing: 6
                        KitSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: disclosure.expanded ? "chevron.down" : "chevron.right"
                            size: 11
                            color: Theme.colors.inkSoft
                        }
                        Text {
                            text: "Recent Activity"
                            font: Theme.font("body")
                            color: Theme.colors.ink
                        }
                    }
                    background: null
                }
                Repeater {
                    model: disclosure.expanded ? rules.activity : []
                    delegate: ColumnLayout {
                        required property var modelData
                        objectName: "ruleActivityRow"
                        spacing: 2
                        Layout.fillWidth: true
                        Layout.leftMargin: 17
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.names + ", " + modelData.date
                        RowLayout {
                            spacing: 6
                            Layout.fillWidth: true
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.names
                                font.family: Theme.fontFamily; font.pixelSize: 12; font.weight: Font.Medium
                                color: Theme.colors.ink
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                Layout.fillWidth: true
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.date
                                font.family: Theme.fontFamily; font.pixelSize: 11
                                color: Theme.colors.inkSoft
                                Layout.leftMargin: 8
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: text.length > 0
                            text: modelData.detail
                            font: Theme.font("caption")
                            color: Theme.colors.inkSoft
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Layout.fillWidth: true
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.summary
                            font: Theme.font("caption")
                            color: Theme.colors.inkSoft
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                }
                TandrelButton {
                    objectName: "clearRuleActivity"
                    visible: disclosure.expanded
                    kind: "quiet"
                    text: "Clear Activity"
                    onClicked: rules.clearActivity()
                }
            }
        }
    }

    // One menu for every row, opened on the row that asked.
    Menu {
        id: ruleMenu
        objectName: "ruleRowMenu"
        property var row: null
        onAboutToShow: row = pane.menuIndex >= 0 && pane.menuIndex < rules.count ? rules.rules[pane.menuIndex] : null
        MenuItem { objectName: "ruleMenuEdit"; text: "Edit…"; onTriggered: if (ruleMenu.row) rules.editRule(ruleMenu.row.id) }
        MenuItem {
            objectName: "ruleMenuMoveUp"
            text: "Move Up"
            enabled: ruleMenu.row !== null && ruleMenu.row.canMoveUp
            onTriggered: rules.moveUp(pane.menuIndex)
        }
        MenuItem {
            objectName: "ruleMenuMoveDown"
            text: "Move Down"
            enabled: ruleMenu.row !== null && ruleMenu.row.canMoveDown
            onTriggered: rules.moveDown(pane.menuIndex)
        }
        MenuSeparator {}
        MenuItem {
            objectName: "ruleMenuDelete"
            text: "Delete Rule"
            onTriggered: if (ruleMenu.row) rules.deleteRule(ruleMenu.row.id)
        }
    }

    Loader {
        id: ruleSheet
        onLoaded: {
            item.closed.connect(rules.closeEditor)
            item.open()
        }
    }
    Connections {
        target: rules
        function onEditorChanged() {
            if (rules.editor) ruleSheet.setSource("RuleEditorView.qml", { store: pane.store, ruleEditor: rules.editor })
            else ruleSheet.source = ""
        }
    }
}
