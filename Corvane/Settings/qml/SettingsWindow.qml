// The settings content (SettingsView): the search field (SettingsSearchField), the window's minimum
// size (SettingsWindowConfigurator) and the highlighted setting (SettingsHighlightKey) are this
// window's own.
// The settings window: a sidebar with the search field above the panes (or, while searching, the
// settings found), and the current pane under its one-line description. What it shows and where
// it goes lives in settingsModel; this file only lays it out.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

ThemedWindow {
    id: window
    objectName: "settingsWindow"
    required property var store
    title: settingsModel.paneTitle
    width: 780; height: 580
    minimumWidth: 640; minimumHeight: 460
    color: Theme.tokens.background
    font: Theme.font("body")

    // Scrolls the pane so that `item` sits in the middle of what shows.
    function centerOn(item) {
        const point = item.mapToItem(paneFlick.contentItem, 0, 0)
        const target = point.y + item.height / 2 - paneFlick.height / 2
        scrollAnimation.enabled = !Theme.reduceMotion
        paneFlick.contentY = Math.max(0, Math.min(target, paneFlick.contentHeight - paneFlick.height))
    }

    // The control that takes the keys in a pane is scrolled into view, whichever pane and however
    // it got them.
    FocusInView { flickable: paneFlick; content: paneLoader; animation: scrollAnimation }

    Component.onCompleted: settingsModel.appeared()
    onVisibleChanged: visible ? settingsModel.appeared() : settingsModel.disappeared()

    Shortcut { sequence: "Ctrl+F"; onActivated: searchField.forceActiveFocus() }
    // An open sheet is modal and takes Escape itself, so this closes only the window.
    closeKeys: [StandardKey.Close, "Escape"]

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // The sidebar.
        Rectangle {
            Layout.preferredWidth: 210
            Layout.fillHeight: true
            color: Theme.tokens.sidebar
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                TextField {
                    id: searchField
                    objectName: "settingsSearch"
                    placeholderText: "Search"
                    Accessible.name: "Search Settings"
                    text: settingsModel.query
                    onTextEdited: settingsModel.query = text
                    Keys.onReturnPressed: settingsModel.submitSearch()
                    Keys.onEnterPressed: settingsModel.submitSearch()
                    Keys.onDownPressed: settingsModel.moveSelection(1)
                    Keys.onUpPressed: settingsModel.moveSelection(-1)
                    Layout.fillWidth: true
                    Layout.margins: 8
                    Layout.topMargin: 10
                }
                ListView {
                    id: sidebar
                    objectName: "settingsSidebar"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    visible: !settingsModel.searching
                    model: settingsModel.sidebarGroups
                    delegate: Column {
                        required property var modelData
                        required property int index
                        width: ListView.view.width
                        topPadding: index === 0 ? 0 : 10
                        Repeater {
                            model: modelData
                            delegate: SettingsSidebarRow {
                                required property var modelData
                                objectName: "paneRow_" + modelData.id
                                width: sidebar.width
                                title: modelData.title
                                symbol: modelData.symbol
                                selected: settingsModel.pane === modelData.id
                                onClicked: settingsModel.selectPane(modelData.id)
                            }
                        }
                    }
                }
                ListView {
                    id: results
                    objectName: "settingsResults"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    visible: settingsModel.searching
                    model: settingsModel.results
                    // The heading's room follows its text, never its own height.
                    header: Item {
                        width: results.width
                        height: results.count > 0 ? resultsHeading.implicitHeight + 8 : 0
                        Text {
                            id: resultsHeading
                            visible: results.count > 0
                            leftPadding: 14
                            text: "Results"
                            font: Theme.font("caption")
                            color: Theme.colors.inkSoft
                        }
                    }
                    delegate: SettingsSidebarRow {
                        required property var modelData
                        objectName: "resultRow_" + modelData.id
                        width: results.width
                        title: modelData.title
                        detail: modelData.paneTitle
                        symbol: modelData.symbol
                        tooltip: modelData.tooltip
                        selected: settingsModel.selectedResult === modelData.id
                        onClicked: settingsModel.reveal(modelData.id)
                    }
                    Text {
                        objectName: "noResults"
                        visible: results.count === 0
                        y: 8
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "No Results"
                        font: Theme.font("body")
                        color: Theme.colors.inkSoft
                    }
                }
            }
        }
        Rectangle { Layout.preferredWidth: 1; Layout.fillHeight: true; color: Theme.flat.hairlineBorder }

        // The pane.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            Text {
                textFormat: Text.PlainText
                objectName: "paneSubtitle"
                text: settingsModel.paneSubtitle
                font: Theme.stationery(15)
                color: Theme.colors.inkSoft
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 16
                ToolTip.text: text
                ToolTip.visible: subtitleHover.hovered && truncated
                HoverHandler { id: subtitleHover }
            }
            Flickable {
                id: paneFlick
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: paneLoader.height + 40
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Behavior on contentY { id: scrollAnimation; NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
                Loader {
                    id: paneLoader
                    x: 20
                    y: 16
                    width: paneFlick.width - 40
                    source: {
                        switch (settingsModel.pane) {
                        case "general": return "GeneralSettingsPane.qml"
                        case "accounts": return "AccountsSettingsPane.qml"
                        case "profiles": return "ProfilesSettingsPane.qml"
                        case "inbox": return "InboxSettingsPane.qml"
                        case "reading": return "ReadingSettingsPane.qml"
                        case "writing": return "WritingSettingsPane.qml"
                        case "notifications": return "NotificationsSettingsPane.qml"
                        case "rules": return "RulesSettingsSections.qml"
                        case "privacy": return "PrivacySettingsPane.qml"
                        case "security": return "SecuritySettingsPane.qml"
                        case "ai": return "AISettingsPane.qml"
                        case "updates": return "UpdatesSettingsTab.qml"
                        case "storage": return "StorageSettingsView.qml"
                        case "shortcuts": return "ShortcutsSettingsView.qml"
                        default: return ""
                        }
                    }
                    onSourceChanged: paneFlick.contentY = 0
                }
            }
        }
    }
}
