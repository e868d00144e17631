import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane.Kit

// The window's toolbar, laid over the three columns: New Message above the sidebar, the search
// field above the list, the mail commands above the reader.
Rectangle {
    id: bar
    property real sidebarWidth: 232
    property real listWidth: 368
    property alias searchField: search
    property bool syncing: false
    // The commands read once per change: each read of the map property makes it anew.
    readonly property var commands: mainToolbar.byID
    implicitHeight: 52
    color: Theme.colors.deep

    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.colors.rule }
    // A right click on the bar offers to arrange it; the menu is made on the first one.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        property var menu: null
        onClicked: (mouse) => {
            if (!menu) menu = customizeMenu.createObject(bar)
            menu.popup()
        }
    }
    Component {
        id: customizeMenu
        Menu {
            MenuItem { text: "Customize Toolbar…"; onTriggered: toolbarLayout.customizing = true }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.bottomMargin: 1
        spacing: 0

        Item {
            visible: bar.sidebarWidth > 0
            Layout.preferredWidth: bar.sidebarWidth
            Layout.fillHeight: true
            ToolbarButton {
                objectName: "newMessageButton"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: "New Message"
                symbol: "square.and.pencil"
                tooltip: keymapStore.displayKey("compose").length > 0 ? "New Message (" + keymapStore.displayKey("compose") + ")" : "New Message (Ctrl+N)"
                enabled: mainToolbar.canCompose
                onClicked: mainToolbar.newMessage()
            }
        }
        Item {
            Layout.preferredWidth: bar.listWidth
            Layout.fillHeight: true
            TextField {
                id: search
                objectName: "searchField"
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 12; rightMargin: 12 }
                placeholderText: mainToolbar.searchPrompt
                text: mainToolbar.searchText
                onTextEdited: mainToolbar.searchText = text
                leftPadding: 30
                font: Theme.font("body")
                color: Theme.colors.ink
                placeholderTextColor: Theme.colors.inkFaint
                selectByMouse: true
                Keys.onEscapePressed: { mainToolbar.searchText = ""; bar.forceActiveFocus() }
                background: Rectangle {
                    implicitHeight: 28
                    radius: 7
                    color: Theme.colors.card
                    border.width: 1
                    border.color: search.activeFocus ? Theme.colors.accent : Theme.colors.rule
                    KitSymbol {
                        anchors.left: parent.left
                        anchors.leftMargin: 9
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "magnifyingglass"
                        size: 14
                        color: Theme.colors.inkFaint
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            spacing: 2
            // The person's arrangement; each button reads its command, so a change of the store
            // updates it in place instead of building the row again.
            Repeater {
                model: toolbarLayout.shown
                delegate: RowLayout {
                    required property string modelData
                    required property int index
                    readonly property var command: bar.commands[modelData]
                    spacing: 2
                    // A gap between the triage commands and the replies.
                    Item { visible: modelData === "reply" && index > 0; implicitWidth: 10 }
                    ToolbarButton {
                        objectName: "toolbar_" + modelData
                        text: command.title
                        symbol: command.symbol
                        tooltip: command.tooltip
                        enabled: command.enabled
                        onClicked: mainToolbar.trigger(modelData)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            BusyIndicator {
                running: bar.syncing
                visible: running
                implicitHeight: 20
                implicitWidth: 20
            }
        }
    }
}
