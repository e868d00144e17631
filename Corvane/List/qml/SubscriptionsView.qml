import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit
import Corvane.List

// Each entry is a SubscriptionRow.
// The subscriptions page: the newsletters and mailing lists in the user's mail, one row each, by
// how much they send; each can be left, sent to Promotions, blocked or opened at its latest mail.
Item {
    id: page
    objectName: "subscriptionsPage"
    property var store
    signal reveal()

    SubscriptionsPageModel {
        id: subscriptions
        store: page.store
        onRevealed: page.reveal()
    }

    Rectangle { anchors.fill: parent; color: Theme.colors.page }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListPageHeader {
            Layout.fillWidth: true
            title: "Subscriptions"
            count: subscriptions.count
            subtitle: "Newsletters and mailing lists in your mail, by how much they send."
            PaperSearchField {
                objectName: "subscriptionsFilter"
                prompt: "Filter"
                Layout.preferredWidth: 180
                text: subscriptions.query
                onTextChanged: subscriptions.query = text
            }
            PagePickerButton {
                objectName: "subscriptionsSort"
                entryName: "subscriptionsSort_"
                help: "Sort subscriptions"
                options: subscriptions.sortOptions
                selection: subscriptions.sort
                onPicked: (value) => subscriptions.sort = value
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingState {
                objectName: "subscriptionsLoading"
                visible: subscriptions.content === "loading"
                anchors.centerIn: parent
                width: parent.width
                message: "Reading your mail…"
            }
            EmptyStateView {
                objectName: "subscriptionsEmpty"
                visible: subscriptions.content === "empty"
                anchors.fill: parent
                art: "tray"
                title: "No subscriptions found."
                message: "Mail with an unsubscribe link shows up here as it arrives."
            }
            EmptyStateView {
                objectName: "subscriptionsNoMatch"
                visible: subscriptions.content === "noMatch"
                anchors.fill: parent
                art: "magnifier"
                title: subscriptions.noMatchTitle
            }

            ListView {
                id: rows
                objectName: "subscriptionsList"
                visible: subscriptions.content === "list"
                anchors.fill: parent
                clip: true
                model: visible ? subscriptions : null
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: Item {
                    id: line
                    required property int index
                    required property string subscriptionID
                    required property string name
                    required property string address
                    required property string detail
                    required property string summary
                    required property bool unread
                    required property bool canUnsubscribe
                    required property string unsubscribeHelp
                    required property bool hasSender
                    required property string blockTitle
                    required property string moreLabel
                    required property string accessibleName
                    readonly property bool selected: subscriptions.selection === subscriptionID
                    objectName: "subscriptionRow"
                    width: ListView.view.width
                    height: lineRow.implicitHeight + 16
                    Accessible.role: Accessible.ListItem
                    Accessible.name: accessibleName
                    Accessible.selectable: true
                    Accessible.selected: selected

                    Rectangle {
                        anchors.fill: parent
                        anchors.leftMargin: 6
                        anchors.rightMargin: 6
                        radius: 6
                        color: line.selected ? Theme.colors.selectedRow : "transparent"
                    }
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        onClicked: (event) => {
                            subscriptions.selection = line.subscriptionID
                            if (event.button === Qt.RightButton) rowMenu.openFor(line)
                        }
                    }
                    RowLayout {
                        id: lineRow
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        spacing: 12
                        Avatar { name: line.name; email: line.address; size: 24 }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            RowLayout {
                                spacing: 4
                                Layout.fillWidth: true
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "subscriptionName"
                                    text: line.name
                                    font: Theme.font(line.unread ? "headline" : "body")
                                    color: line.selected ? "white" : Theme.colors.ink
                                    elide: Text.ElideRight
                                    Layout.maximumWidth: implicitWidth
                                    Layout.fillWidth: true
                                    Layout.alignment: Qt.AlignBaseline
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    objectName: "subscriptionDetail"
                                    text: line.detail
                                    font.pixelSize: 11
                                    color: line.selected ? Qt.rgba(1, 1, 1, 0.7) : Theme.colors.inkFaint
                                    elide: Text.ElideMiddle
                                    Layout.fillWidth: true
                                    Layout.alignment: Qt.AlignBaseline
                                }
                            }
                            Label {
                                textFormat: Text.PlainText
                                objectName: "subscriptionSummary"
                                text: line.summary
                                font: Theme.font("callout")
                                color: line.selected ? Qt.rgba(1, 1, 1, 0.85) : Theme.colors.inkSoft
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                        }
                        InkButton {
                            objectName: "subscriptionUnsubscribe"
                            visible: line.canUnsubscribe
                            text: "Unsubscribe"
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: line.unsubscribeHelp
                            onClicked: subscriptions.unsubscribe(line.index)
                        }
                        QuietIconButton {
                            objectName: "subscriptionMore"
                            symbol: "ellipsis"
                            size: 24
                            tint: line.selected ? "white" : Theme.colors.inkSoft
                            tooltip: line.moreLabel
                            Accessible.name: line.moreLabel
                            onClicked: moreMenu.openFor(line, this)
                        }
                    }
                    Rectangle {
                        visible: !line.selected
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.leftMargin: 14
                        anchors.rightMargin: 14
                        height: 1
                        color: Theme.colors.rule
                    }
                }
            }
        }
    }

    // The row's "…" menu.
    Menu {
        id: moreMenu
        objectName: "subscriptionMoreMenu"
        property var line: null
        function openFor(row, button) {
            line = row
            popup(button, 0, button.height)
        }
        MenuItem { objectName: "subscriptionMenu_showLatest"; text: "Show Latest Message"; onTriggered: subscriptions.showLatest(moreMenu.line.index) }
        MenuItem {
            objectName: "subscriptionMenu_promotions"
            text: "Move to Promotions"
            visible: moreMenu.line !== null && moreMenu.line.hasSender
            height: visible ? implicitHeight : 0
            onTriggered: subscriptions.moveToPromotions(moreMenu.line.index)
        }
        MenuItem {
            objectName: "subscriptionMenu_block"
            text: moreMenu.line ? moreMenu.line.blockTitle : ""
            visible: moreMenu.line !== null && moreMenu.line.hasSender
            height: visible ? implicitHeight : 0
            palette.windowText: Theme.colors.alert
            onTriggered: subscriptions.block(moreMenu.line.index)
        }
    }

    // The row's context menu.
    Menu {
        id: rowMenu
        property var line: null
        function openFor(row) {
            line = row
            popup()
        }
        MenuItem {
            text: "Unsubscribe…"
            visible: rowMenu.line !== null && rowMenu.line.canUnsubscribe
            height: visible ? implicitHeight : 0
            onTriggered: subscriptions.unsubscribe(rowMenu.line.index)
        }
        MenuItem { text: "Show Latest Message"; onTriggered: subscriptions.showLatest(rowMenu.line.index) }
        MenuSeparator { visible: rowMenu.line !== null && rowMenu.line.hasSender; height: visible ? implicitHeight : 0 }
        MenuItem {
            text: "Move to Promotions"
            visible: rowMenu.line !== null && rowMenu.line.hasSender
            height: visible ? implicitHeight : 0
            onTriggered: subscriptions.moveToPromotions(rowMenu.line.index)
        }
        MenuItem {
            text: "Block Sender"
            visible: rowMenu.line !== null && rowMenu.line.hasSender
            height: visible ? implicitHeight : 0
            palette.windowText: Theme.colors.alert
            onTriggered: subscriptions.block(rowMenu.line.index)
        }
    }
}
